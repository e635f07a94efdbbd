#pragma once

#include "game/content/ActionData.h"

#include <memory>
#include <vector>

namespace weekwise::content {

// The holders give every action and event record a stable id: its position in the list.
// Save files store these ids, so content only ever appends to the lists.
class ActionHolder : public Record {
public:
    static constexpr std::string_view KindName = "ActionHolder";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::vector<ActionPtr> allActionData;

    // The first position of that very record; -1 when it is not held (or null).
    std::int32_t GetDataID(const ActionData* data) const;
    std::int32_t GetDataID(const ActionPtr& data) const { return GetDataID(data.get()); }
    // Null for -1 and for an id outside the list.
    ActionPtr GetDataFromID(std::int32_t id) const;
};

class EventHolder : public Record {
public:
    static constexpr std::string_view KindName = "EventHolder";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::vector<EventPtr> allEventData;

    std::int32_t GetDataID(const EventData* data) const;
    std::int32_t GetDataID(const EventPtr& data) const { return GetDataID(data.get()); }
    EventPtr GetDataFromID(std::int32_t id) const;
};

inline constexpr std::string_view ActionHolderPath = "DataAccessors/ActionHolder";
inline constexpr std::string_view EventHolderPath = "DataAccessors/EventHolder";

// The two holders of the current content set, taken from the store on first use and kept.
// Never null: without content they are empty holders.
class DataInterface {
public:
    static std::shared_ptr<ActionHolder> Actions();
    static std::shared_ptr<EventHolder> Events();
    // Forgets both slots (the store does this when it loads another content set).
    static void Forget();
};

} // namespace weekwise::content
