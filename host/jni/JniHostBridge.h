#pragma once
// The host bridge answered by the Java host: static String methods of the bridge class, looked
// up by name with the signature "()Ljava/lang/String;". Each answer is fetched once and kept for
// the rest of the run, so the texts handed out stay valid.
#include <jni.h>

#include <string>

#include "HostBridge.h"

class JniHostBridge : public HostBridge {
public:
    static constexpr const char* kClassName = "com/game/orbflick/jni/HostBridge";

    // bridgeClass must be a global reference; the bridge keeps it.
    JniHostBridge(JavaVM* vm, jclass bridgeClass);

    const char* getDeviceId() override { return answer(DeviceId, "getDeviceId"); }
    const char* getPackageName() override { return answer(PackageName, "getPackageName"); }
    const char* getVersionCode() override { return answer(VersionCode, "getVersionCode"); }
    const char* getImei() override { return answer(Imei, "getImei"); }
    const char* getImsi() override { return answer(Imsi, "getImsi"); }
    const char* getDeviceName() override { return answer(DeviceName, "getDeviceName"); }
    const char* getDeviceModel() override { return answer(DeviceModel, "getDeviceModel"); }
    const char* getChannel() override { return answer(Channel, "getChannel"); }

private:
    enum Slot { DeviceId, PackageName, VersionCode, Imei, Imsi, DeviceName, DeviceModel, Channel, SlotCount };

    const char* answer(Slot slot, const char* method);
    std::string ask(const char* method);
    JNIEnv* env();

    JavaVM* m_vm;
    jclass m_class;
    std::string m_answers[SlotCount];
    bool m_asked[SlotCount] = {};
};
