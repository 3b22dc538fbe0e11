// The object protocol of the quiet devices and the fakes built on them:
// reference counting that never frees, since they live on the stack of
// the test or benchmark that made them.
#pragma once
#include <functional>

#include "include/ekObject.h"

namespace devices {

template <class Interface>
class Counted : public Interface {
public:
    int AddRef() override { return ++refs; }
    int Release() override {
        --refs;
        if (onRelease)
            onRelease();
        return refs;
    }
    int GetRefCount() override { return refs; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int refs = 1;
    std::function<void()> onRelease;
};

}  // namespace devices
