/*
 * Finds the handler for a command by walking the tables from the target's own class down to its
 * base classes, each in entry order. OnCmdMsg starts that search, and DoUpdate can use it twice:
 * first to run an update handler, then to ask whether a command handler exists. Window messages
 * have their own lookup, by number.
 */
#include "platform/core/CCmdTarget.h"

const CommandMap& CCmdTarget::GetCommandMap() const {
    static const CommandMap map;
    return map;
}

namespace {

bool Matches(const CommandMap::Entry& e, int id, int code, const CmdArgs& args) {
    if (id < e.first || id > e.last) return false;
    switch (e.kind) {
    case CommandMap::Kind::Command:
        return code == CN_COMMAND;
    case CommandMap::Kind::Update:
        return code == CN_UPDATE_COMMAND_UI;
    case CommandMap::Kind::Control:
        // BN_CLICKED equals CN_COMMAND, so a control entry with code 0 never matches; button
        // clicks reach Command entries instead.
        return code == e.code && code != CN_COMMAND;
    case CommandMap::Kind::Notify:
        return code == CN_NOTIFY && args.header && args.header->code == e.code;
    case CommandMap::Kind::Message:
        return false;
    }
    return false;
}

} // namespace

bool CCmdTarget::DispatchFromMap(int id, int code, CmdArgs& args) {
    for (const CommandMap* map = &GetCommandMap(); map; map = map->Base()) {
        for (const auto& e : map->Entries()) {
            if (!Matches(e, id, code, args)) continue;
            // A probe succeeds on a match alone, even where the handler would have declined the
            // command.
            if (args.probe) return true;
            if (e.call(*this, id, args)) return true;
        }
    }
    return false;
}

const CommandMap::Entry* CCmdTarget::FindMessageEntry(unsigned message) const {
    for (const CommandMap* map = &GetCommandMap(); map; map = map->Base())
        for (const auto& e : map->Entries())
            if (e.kind == CommandMap::Kind::Message && e.code == static_cast<int>(message))
                return &e;
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(int id, int code, CmdArgs& args) {
    return DispatchFromMap(id, code, args);
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler) {
    if (!target) return false;
    CmdArgs args;
    args.ui = this;
    bool handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, args);
    // A state no update handler gave follows the handler, both ways: a toolbar keeps the state
    // of its buttons, and one another window greyed must come back where a handler is.
    if (!enabled && disableIfNoHandler) {
        // The test above asks whether enabled holds a value, not whether it is true, so a
        // handler's Enable(false) stands.
        CmdArgs probe;
        probe.probe = true;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, probe));
    }
    return handled;
}
