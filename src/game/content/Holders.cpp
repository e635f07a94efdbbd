/*
 * Translates action and event records to their list positions and back, and keeps the two holders
 * in state that belongs to the current GameContext. The DataInterface getters fill a slot from the
 * store on first use and return the same holder until Forget clears both slots. The content hooks
 * live in the same context, and NoteReached passes a record on to one of them.
 */
#include "game/content/Holders.h"

#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"

namespace weekwise::content {

namespace {

template <class List, class T> std::int32_t IndexOf(const List& list, const T* data) {
    // Without this test a null pointer would match the first empty slot of the list and get a real
    // id.
    if (!data)
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == data)
            return static_cast<std::int32_t>(i);
    return -1;
}

template <class List> auto AtIndex(const List& list, std::int32_t id) {
    using Ptr = typename List::value_type;
    // With three entries, ids 0 to 2 give their slot, while -1 and 3 give null.
    if (id < 0 || static_cast<std::size_t>(id) >= list.size())
        return Ptr{};
    return list[static_cast<std::size_t>(id)];
}

struct DataInterfaceState {
    std::shared_ptr<ActionHolder> _actionHolder;
    std::shared_ptr<EventHolder> _eventHolder;
};

// The slot is taken by reference, so what is loaded here stays in the context's state for the next
// call.
template <class Holder>
std::shared_ptr<Holder> LoadHolder(std::shared_ptr<Holder>& slot, std::string_view path) {
    if (slot)
        return slot;
    slot = Store().Get<Holder>(path);
    if (!slot) {
        engine::Log::Warning("No content holder at " + std::string(path));
        slot = std::make_shared<Holder>();
    }
    return slot;
}

} // namespace

void ActionHolder::Describe(FieldVisitor& v) {
    v.List("allActionData", MakeRefList(allActionData));
}

std::int32_t ActionHolder::GetDataID(const ActionData* data) const {
    return IndexOf(allActionData, data);
}

ActionPtr ActionHolder::GetDataFromID(std::int32_t id) const {
    return AtIndex(allActionData, id);
}

void EventHolder::Describe(FieldVisitor& v) {
    v.List("allEventData", MakeRefList(allEventData));
}

std::int32_t EventHolder::GetDataID(const EventData* data) const {
    return IndexOf(allEventData, data);
}

EventPtr EventHolder::GetDataFromID(std::int32_t id) const {
    return AtIndex(allEventData, id);
}

std::shared_ptr<ActionHolder> DataInterface::Actions() {
    return LoadHolder(GameContext::Current().Get<DataInterfaceState>()._actionHolder,
                      ActionHolderPath);
}

std::shared_ptr<EventHolder> DataInterface::Events() {
    return LoadHolder(GameContext::Current().Get<DataInterfaceState>()._eventHolder,
                      EventHolderPath);
}

void DataInterface::Forget() {
    // With no state in this context there is nothing to clear. Holders already handed out live on
    // through their shared pointers.
    if (auto* state = GameContext::Current().Find<DataInterfaceState>())
        *state = DataInterfaceState{};
}

ContentHooks& ContentHooks::Current() {
    return GameContext::Current().Get<ContentHooks>();
}

void NoteReached(const Record* record) {
    if (!record)
        return;
    if (auto& hook = ContentHooks::Current().Reached)
        hook(*record);
}

std::string_view Record::Name() const {
    // A view into _path, so it must not be kept across SetPath or beyond the record's life. A path
    // without a slash is returned whole.
    std::string_view path = _path;
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace weekwise::content
