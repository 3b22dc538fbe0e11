// "IDebugReport": a debug report writing lines to a file and the console.
#pragma once
#include "include/ekObject.h"

enum ekReportDestination {
    kReportToFile = 1,
    kReportToConsole = 2,
    kReportInert = 4,  // carries no output; the state before Open
};

class IDebugReport : public IEngineObject {
public:
    virtual int Open(const char* fileName, int destinations) = 0;
    virtual void SetDestination(int destinations) = 0;
    virtual void SetLevel(int minimumLevel) = 0;
    virtual void Write(int level, const char* text) = 0;
    virtual void Printf(int level, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;

protected:
    ~IDebugReport() = default;
};
