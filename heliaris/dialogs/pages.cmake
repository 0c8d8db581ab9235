# The settings sheet and its pages (location, time, weather, files).
