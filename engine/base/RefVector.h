/*
 * Wraps std::vector so that each slot accounts for one reference to its element. Adding and
 * copying retain, removing and destroying release, while moving, swapping and sorting leave the
 * counts alone. Accessors return borrowed pointers. Removal takes the element out of storage
 * before releasing it, because a release may run a destructor that reaches this same vector.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// A vector of engine objects that holds a reference to each element it contains.
template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items)
            pushBack(item);
    }
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    // The references change hands with the storage, so nothing is retained or released; the source
    // ends up empty.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The new elements are retained before the old ones are released with the copy, so
            // elements in both vectors survive.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // Releases the current elements first; without the self test above, assigning a vector
            // to itself would empty it.
            clear();
            _data.swap(other._data);
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    // Throws std::out_of_range for a bad index, whereas operator[], front() and back() need a
    // valid element to be there.
    T at(size_t index) const { return _data.at(index); }
    T operator[](size_t index) const { return _data[index]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }

    // Writing another pointer through these iterators bypasses the counting.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    bool contains(T item) const { return std::find(_data.begin(), _data.end(), item) != _data.end(); }
    long getIndex(T item) const {
        auto it = std::find(_data.begin(), _data.end(), item);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }

    void pushBack(T item) {
        // Null is ignored without notice, so the size may stay the same after a call.
        if (!item)
            return;
        item->retain();
        _data.push_back(item);
    }
    void insert(size_t index, T item) {
        if (!item)
            return;
        item->retain();
        // The index may be at most size(), which appends.
        _data.insert(_data.begin() + static_cast<long>(index), item);
    }
    void popBack() {
        if (_data.empty())
            return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first occurrence; returns whether one was found.
    bool eraseObject(T item) {
        // The same object may sit in several slots, each with its own reference; the others stay.
        auto it = std::find(_data.begin(), _data.end(), item);
        if (it == _data.end())
            return false;
        _data.erase(it);
        item->release();
        return true;
    }
    // The position must refer to an element, not end().
    iterator erase(iterator position) {
        T item = *position;
        auto next = _data.erase(position);
        item->release();
        return next;
    }
    void eraseAt(size_t index) { erase(_data.begin() + static_cast<long>(index)); }
    void clear() {
        // Emptied through a local vector, so a destructor that looks at this one finds no elements
        // about to be released.
        std::vector<T> old;
        old.swap(_data);
        for (T item : old)
            item->release();
    }
    void reserve(size_t n) { _data.reserve(n); }

    // Reordering keeps every reference as it is.
    template <typename Less>
    void stableSort(Less less) {
        // Elements that compare equal keep their present order.
        std::stable_sort(_data.begin(), _data.end(), less);
    }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T item : _data)
            item->retain();
    }
    std::vector<T> _data;
};

}  // namespace eng
