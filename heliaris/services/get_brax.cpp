#include "get_brax.h"

#include <cstdio>

#include "heliaris/host/module_state.h"
#include "heliaris/host/sysvar_guard.h"
#include "platform/cad/api/arx.h"

namespace heliaris::services {

namespace {

AcResBufPtr argumentList(int service, const std::string& command, const std::string& text,
                         const std::string& arg, const std::string& arg2,
                         const std::string& appName) {
    switch (service) {
        case kBraxUserIniFile:
            return AcResBufPtr(acutBuildList(RTSTR, "qent_GetUserIniFile", RTSTR, command.c_str(),
                                             RTSTR, arg.c_str(), RTNONE));
        case kBraxHelp:
            if (appName.empty())
                return AcResBufPtr(acutBuildList(RTSTR, "qent_help", RTSTR, text.c_str(), RTSTR,
                                                 arg.c_str(), RTSTR, arg2.c_str(), RTNONE));
            return AcResBufPtr(acutBuildList(RTSTR, "qent_help", RTSTR, text.c_str(), RTSTR,
                                             arg.c_str(), RTSTR, arg2.c_str(), RTSTR,
                                             appName.c_str(), RTNONE));
        default:
            return nullptr;
    }
}

}  // namespace

bool GetBrax(int service, std::string& text, std::string_view arg, std::string_view arg2,
             std::string_view appName) {
    const std::string command = host::moduleState().commands.currentCommand();
    if (service != kBraxUserIniFile && service != kBraxHelp) {
        char message[96];
        std::snprintf(message, sizeof message, "Ungueltiger Aufruf von GetBrax, Befehl: %d",
                      service);
        acedAlert(message);
        return false;
    }
    const AcResBufPtr args = argumentList(service, command, text, std::string(arg),
                                          std::string(arg2), std::string(appName));
    if (!args)
        return false;
    resbuf* answer = nullptr;
    int status = RTERROR;
    {
        host::SysVarGuard guard(host::SysVarGuard::kCmdEcho);
        status = acedInvoke(args.get(), &answer);
        guard.restore();
    }
    const AcResBufPtr owned(answer);
    if (status != RTNORM)
        return false;
    if (service == kBraxHelp)
        return true;
    if (!answer || answer->restype != RTSTR || !answer->resval.rstring || !*answer->resval.rstring)
        return false;
    text = answer->resval.rstring;
    return true;
}

std::string userIniFile(std::string_view fileName) {
    std::string path;
    if (!GetBrax(kBraxUserIniFile, path, fileName))
        acedAlert(kBraxFailed);
    return path;
}

bool showHelp(std::string_view topicKey) {
    std::string helpFile = kHelpFile;
    if (GetBrax(kBraxHelp, helpFile, kTopicFile, topicKey, kAppName))
        return true;
    acedAlert(kBraxFailed);
    return false;
}

}  // namespace heliaris::services
