// The fake device plug-in "ektestdevices": classes "video", "audio" and
// "input" whose objects tell the program of every Release they get.
#pragma once

// Called with the class name and the references left after the Release.
typedef void (*ekTestDeviceLog)(const char* className, int refsLeft);

// Unmangled name of the export that sets the log (null: no log).
#define EK_TESTDEVICES_SET_LOG "EkTestDevicesSetLog"
