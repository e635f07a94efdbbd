#pragma once

#include <algorithm>
#include <map>
#include <vector>

namespace weekwise::platform {

// A dictionary that survives serialisation as two parallel lists: in JSON an object with the
// arrays "keys" and "vals". `dict` is the dictionary; the lists are only for serialising.
template <class K, class V> struct SerializableDictionay {
    std::map<K, V> dict;
    std::vector<K> keys;
    std::vector<V> vals;

    SerializableDictionay() = default;
    explicit SerializableDictionay(const std::map<K, V>& from) : dict(from) { OnBeforeSerialize(); }

    // Rebuilds the lists from the dictionary, in its enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        vals.clear();
        for (const auto& [k, v] : dict) {
            keys.push_back(k);
            vals.push_back(v);
        }
    }

    // Adds each pair of the lists, up to the shorter list's length.
    void OnAfterDeserialize() {
        const auto n = std::min(keys.size(), vals.size());
        for (std::size_t i = 0; i < n; ++i)
            dict[keys[i]] = vals[i];
    }
};

} // namespace weekwise::platform
