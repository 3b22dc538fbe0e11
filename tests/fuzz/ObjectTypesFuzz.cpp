// "Object.ini" from untrusted bytes: the object types of the static map
// objects. The file lies in "Object" below the scratch folder, which is
// the current one, so the file layer opens it as it opens the client's.
#include <cstdint>
#include <cstdlib>

#include "client/world/clGameObject.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20) || !fuzz::WriteFile("Object/Object.ini", data, size))
        return 0;
    clGameObject objects;
    objects.Init("Object");
    for (const SObjectType& type : objects.GetTypes())
        if (type.m_szName[sizeof type.m_szName - 1] || type.m_szPath[sizeof type.m_szPath - 1])
            abort();
    return 0;
}
