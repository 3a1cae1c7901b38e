/*
 * Answers the host bridge's questions on a desktop by reading the settings once into member
 * strings, with fallbacks taken from the operating system.
 */
#include "DesktopHostBridge.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "HostSettings.h"

namespace {
std::string machineName() {
    // Zero filling plus the size less one keeps the name terminated even when it is cut.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "desktop";
    return name;
}

std::string machineModel() {
    utsname info{};
    if (uname(&info) != 0) return "desktop";
    // Gives, say, "Linux x86_64".
    return std::string(info.sysname) + " " + info.machine;
}
}  // namespace

DesktopHostBridge::DesktopHostBridge() : DesktopHostBridge(HostSettings::shared()) {}

DesktopHostBridge::DesktopHostBridge(const HostSettings& settings)
    : m_deviceId(settings.get("deviceId", "desktop-" + machineName())),
      m_packageName(settings.get("packageName", "com.game.orbflick")),
      m_versionCode(settings.get("versionCode", "1")),
      m_imei(settings.get("imei", "")),
      m_imsi(settings.get("imsi", "")),
      m_deviceName(settings.get("deviceName", machineName())),
      m_deviceModel(settings.get("deviceModel", machineModel())),
      m_channel(settings.get("channel", "0")) {}
