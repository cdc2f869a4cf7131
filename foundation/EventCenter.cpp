/*
 * Holds the non-template half of the event bus, which the header's templates call to prune, log
 * and run listeners, and a separate table of actions by name.
 */
#include "foundation/EventCenter.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

const char* ToString(MyEventType type) {
    switch (type) {
        case MyEventType::stop: return "stop";
    }
    return "unknown";
}

std::map<MyEventType, std::vector<EventCenter::Listener>>& EventCenter::m_EventTable =
    *new std::map<MyEventType, std::vector<EventCenter::Listener>>();

size_t EventCenter::ListenerCount(MyEventType eventType) {
    auto it = m_EventTable.find(eventType);
    return it == m_EventTable.end() ? 0 : it->second.size();
}

// Broadcast walks a snapshot, so erasing here does not disturb its loop. With two dead listeners
// the first call removes both and the second finds nothing to do.
void EventCenter::DropDead(MyEventType eventType) {
    auto it = m_EventTable.find(eventType);
    if (it == m_EventTable.end()) return;
    std::erase_if(it->second, [](const Listener& l) { return !l.id.OwnerAlive(); });
    // An event type without listeners leaves the table, which keeps HasEvent accurate.
    if (it->second.empty()) m_EventTable.erase(it);
}

void EventCenter::LogKindError(MyEventType eventType) {
    engine::Debug::LogError(std::string("广播事件错误：事件") + ToString(eventType) + "对应委托具有不同的类型");
}

void EventCenter::Invoke(const std::function<void()>& call) { engine::World::Guard("event listener", call); }

std::map<std::string, std::function<void()>>& MyEventManager::eventDic() {
    static auto* d = new std::map<std::string, std::function<void()>>();
    return *d;
}

void MyEventManager::AddFun(const std::string& funName, std::function<void()> fun) {
    eventDic().try_emplace(funName, std::move(fun));
}

void MyEventManager::DoFun(const std::string& funName) {
    auto it = eventDic().find(funName);
    // An unknown name or an empty function does nothing.
    if (it != eventDic().end() && it->second) it->second();
}
