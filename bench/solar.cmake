# Accuracy of the solar model against a precise published solar position algorithm.
add_executable(solar_accuracy ${CMAKE_CURRENT_LIST_DIR}/solar_accuracy.cpp)
heliaris_sees_tree(solar_accuracy)
target_link_libraries(solar_accuracy PRIVATE heliaris_solar heliaris_warnings)
