// The interface of the test plug-in's object ("ITestPlug", version 1).
#pragma once
#include "include/ekObject.h"

class ITestPlug : public IEngineObject {
public:
    // ekReport inside the plug-in's own module.
    virtual void Say(int level, const char* text) = 0;
    // The plug-in module's registry pointer.
    virtual IICF* ModuleRegistry() = 0;

protected:
    ~ITestPlug() = default;
};

// Names of the module frame's report exports (C++ names).
#define EK_TESTPLUG_SET_REPORT_FILENAME "_Z26Testplug_SetReportFilenamePKc"
#define EK_TESTPLUG_SET_REPORT_LEVEL "_Z23Testplug_SetReportLeveli"
