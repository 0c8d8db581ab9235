#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The host's growable array with its method names, over std::vector.
template <typename T>
class AcArray {
  public:
    AcArray() = default;
    explicit AcArray(int reserve) { items_.reserve(reserve > 0 ? reserve : 0); }
    AcArray(std::initializer_list<T> init) : items_(init) {}

    int length() const { return static_cast<int>(items_.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return items_.empty(); }
    AcArray& setLogicalLength(int n) {
        items_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return *this;
    }
    AcArray& setPhysicalLength(int n) {
        items_.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
        return *this;
    }
    int append(const T& value) {
        items_.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& other) {
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        return *this;
    }
    AcArray& insertAt(int index, const T& value) {
        items_.insert(items_.begin() + index, value);
        return *this;
    }
    AcArray& removeAt(int index) {
        items_.erase(items_.begin() + index);
        return *this;
    }
    AcArray& removeLast() {
        items_.pop_back();
        return *this;
    }
    AcArray& removeAll() {
        items_.clear();
        return *this;
    }
    bool remove(const T& value) {
        auto it = std::find(items_.begin(), items_.end(), value);
        if (it == items_.end())
            return false;
        items_.erase(it);
        return true;
    }
    AcArray& setAt(int index, const T& value) {
        items_[index] = value;
        return *this;
    }
    bool contains(const T& value) const { return find(value) >= 0; }
    int find(const T& value) const {
        auto it = std::find(items_.begin(), items_.end(), value);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    AcArray& reverse() {
        std::reverse(items_.begin(), items_.end());
        return *this;
    }

    const T& at(int i) const { return items_[i]; }
    T& at(int i) { return items_[i]; }
    const T& operator[](int i) const { return items_[i]; }
    T& operator[](int i) { return items_[i]; }
    const T& first() const { return items_.front(); }
    const T& last() const { return items_.back(); }
    const T* asArrayPtr() const { return items_.data(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& vector() const { return items_; }
    std::vector<T>& vector() { return items_; }

    friend bool operator==(const AcArray& a, const AcArray& b) = default;

  private:
    std::vector<T> items_;
};

#include "point3d.h"
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeVector3dArray = AcArray<AcGeVector3d>;
using AcGePoint2dArray = AcArray<AcGePoint2d>;
using AcGeDoubleArray = AcArray<double>;
