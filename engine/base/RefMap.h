/*
 * Wraps std::map so that each stored pointer accounts for one reference: insertion and copying
 * retain, removal and destruction release. Lookups and iteration hand out borrowed pointers, which
 * callers must retain to keep beyond the entry.
 */
#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// An ordered map to engine objects that holds a reference to each value it contains.
template <typename K, typename T>
class Map {
public:
    Map() = default;
    Map(const Map& other) : _data(other._data) {
        for (auto& [key, value] : _data)
            value->retain();
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the new values before its destructor releases the old ones, so a
            // value in both maps survives.
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    ~Map() { clear(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    T at(const K& key) const {
        auto it = _data.find(key);
        // Null can only mean a missing key, since insert() refuses null values.
        return it == _data.end() ? nullptr : it->second;
    }
    void insert(const K& key, T value) {
        if (!value)
            return;
        // Retained before the erase, so inserting the value already held under this key cannot
        // destroy it.
        value->retain();
        erase(key);
        _data.emplace(key, value);
    }
    bool erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end())
            return false;
        T value = it->second;
        // Removed before the release, whose destructor may come back to this map.
        _data.erase(it);
        value->release();
        return true;
    }
    void clear() {
        std::map<K, T> old;
        old.swap(_data);
        for (auto& [key, value] : old)
            value->release();
    }
    std::vector<K> keys() const {
        std::vector<K> result;
        for (auto& [key, value] : _data)
            result.push_back(key);
        return result;
    }
    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }

private:
    std::map<K, T> _data;
};

}  // namespace eng
