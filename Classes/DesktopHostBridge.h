#pragma once
// The host bridge of the desktop player and the tests. Every answer comes from HostSettings
// (environment ORBFLICK_DEVICE_ID, ..., or the settings file keys "deviceId", "packageName",
// "versionCode", "imei", "imsi", "deviceName", "deviceModel", "channel"), read once when the
// bridge is made, with defaults that describe this machine.
#include <string>

#include "HostBridge.h"

class HostSettings;

class DesktopHostBridge : public HostBridge {
public:
    DesktopHostBridge();                                // from HostSettings::shared()
    explicit DesktopHostBridge(const HostSettings& settings);

    const char* getDeviceId() override { return m_deviceId.c_str(); }
    const char* getPackageName() override { return m_packageName.c_str(); }
    const char* getVersionCode() override { return m_versionCode.c_str(); }
    const char* getImei() override { return m_imei.c_str(); }
    const char* getImsi() override { return m_imsi.c_str(); }
    const char* getDeviceName() override { return m_deviceName.c_str(); }
    const char* getDeviceModel() override { return m_deviceModel.c_str(); }
    const char* getChannel() override { return m_channel.c_str(); }

private:
    std::string m_deviceId, m_packageName, m_versionCode, m_imei, m_imsi, m_deviceName,
        m_deviceModel, m_channel;
};
