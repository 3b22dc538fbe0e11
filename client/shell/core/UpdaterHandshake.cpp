#include "client/shell/core/UpdaterHandshake.h"

#include "client/shell/text/StartupTexts.h"
#include "platform/File.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "platform/NamedMutex.h"

HandshakeResult RunUpdaterHandshake(platform::NamedMutexes& mutexes, platform::Launcher& launcher,
                                    const std::string& clientFolder, const std::vector<std::string>& arguments) {
    if (!mutexes.exists("ovaso_run_client")) {
        if (!mutexes.exists("ovaso_run_update")) {
            // The updater is a program of its own; whether it starts is its business.
            const std::string updater = platform::resolvePath((clientFolder + "/Update.exe").c_str());
            launcher.startProgram(updater, arguments, clientFolder);
            return HandshakeResult::StartedUpdater;
        }
        if (!mutexes.exists("ovaso_allow_client"))
            return HandshakeResult::NotAllowed;
    }
    // Joining a name another client holds succeeds: several clients may run.
    if (!mutexes.createAndHold("ovaso_run_client")) {
        platform::messageBox(kTextProductTitle, kTextRunGameFailed, platform::MessageButtons::Ok);
        return HandshakeResult::Failed;
    }
    mutexes.createAndHold("ovaso_exit_update");
    return HandshakeResult::Run;
}
