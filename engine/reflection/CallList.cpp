/*
 * Runs the scene's calls in order, finding each method by name, then the listeners; a call that
 * reports an error is logged and the rest still run.
 */
#include "engine/reflection/CallList.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/reflection/TypeInfo.h"

namespace engine {

void CallList::Invoke() const {
    // Copies, so that a call may rewire this list.
    auto calls_now = calls;
    // A listener added or removed during this pass counts only from the next Invoke.
    auto listeners_now = listeners_;
    for (const MethodCall& call : calls_now) {
        // Checked at each call's turn, since an earlier call may have destroyed the target.
        if (!call.target || call.target->destroyed()) continue;  // target gone: skipped
        const MethodInfo* method = call.target->Type().FindMethod(call.method);
        if (!method) {
            Log::Error("call of unknown method " + call.target->Type().name + "." + call.method);
            continue;
        }
        std::string error = method->invoke(*call.target, call.argument);
        if (!error.empty())
            Log::Error("call of " + call.target->Type().name + "." + call.method + ": " + error);
    }
    for (const auto& listener : listeners_now) listener();
}

}  // namespace engine
