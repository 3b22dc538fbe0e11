#include "client/world/clGameObject.h"

#include <cstdio>
#include <cstring>

#include "base/ekReport.h"
#include "engine/core/ekSysConfig.h"

int clGameObject::Init(const char* folder) {
    Release();
    if (!folder || !*folder)
        folder = "Object";
    // A folder that does not fit stays empty, as the type table then fails
    // to open under it.
    if (std::strlen(folder) < sizeof m_szFolder)
        std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
    else
        m_szFolder[0] = '\0';
    if (!m_Images.Init(kImageBytes, kImageHandles)) {
        ekReport(kLevelError, "GameObject: Alloc memory failed!");
        return 0;
    }
    return LoadObjTypeSet();
}

int clGameObject::LoadObjTypeSet() {
    char path[300];
    std::snprintf(path, sizeof path, "%s\\%s", m_szFolder, "Object.ini");
    ekSysConfig* config = new ekSysConfig();
    if (!config->Open(path, 0) || !config->Load()) {
        config->Release();
        ekReport(kLevelError, "clGameObject:LoadObjTypeSet() failed: Open file object.ini failed!");
        return 0;
    }
    m_Types.clear();
    int result = 1;
    for (int row = 0;; ++row) {
        char section[32];
        std::snprintf(section, sizeof section, "%s%.2d", "type", row);
        SObjectType type;
        if (!config->GetString(section, "Name", type.m_szName, sizeof type.m_szName))
            break;
        if (!config->GetString(section, "Path", type.m_szPath, sizeof type.m_szPath)) {
            ekReport(kLevelError, "Object:LoadObjConfig() failed: Read config error!");
            result = 0;
            break;
        }
        m_Types.push_back(type);
    }
    config->Close();
    config->Release();
    return result;
}

void clGameObject::ClearObjects() {
    for (SGameObjectSlot& slot : m_Slots)
        if (slot.image != -1)
            m_Images.Close(slot.image);
    m_Slots.clear();
}

void clGameObject::Release() {
    ClearObjects();
    m_Images.Reset();
    m_Types.clear();
}
