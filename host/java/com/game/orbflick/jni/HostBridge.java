package com.game.orbflick.jni;

import java.util.concurrent.ConcurrentHashMap;

/**
 * The host's side of the bridge to the game library. The library calls the static getters
 * (each takes no arguments and returns a String) on its main thread; the host calls
 * {@link #nativeExitApp()} when the player presses the back key.
 *
 * <p>The host fills the answers with {@link #setValue} before the game starts (a phone host from
 * its platform's device services). An answer not set falls back to the system property
 * "orbflick.NAME" (for example -Dorbflick.channel=1001), then to a default.
 */
public final class HostBridge {
    private static final ConcurrentHashMap<String, String> values = new ConcurrentHashMap<>();

    private HostBridge() {}

    /** Loads the game library from a file path (the natives below bind to this class). */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    /** Sets the answer for one of the names below ("deviceId", "channel", ...). */
    public static void setValue(String name, String value) {
        if (value == null) {
            values.remove(name);
        } else {
            values.put(name, value);
        }
    }

    private static String value(String name, String fallback) {
        String set = values.get(name);
        return set != null ? set : System.getProperty("orbflick." + name, fallback);
    }

    public static String getDeviceId() { return value("deviceId", "unknown"); }
    public static String getPackageName() { return value("packageName", "com.game.orbflick"); }
    public static String getVersionCode() { return value("versionCode", "1"); }
    public static String getImei() { return value("imei", ""); }
    public static String getImsi() { return value("imsi", ""); }
    public static String getDeviceName() { return value("deviceName", "unknown"); }
    public static String getDeviceModel() { return value("deviceModel", "unknown"); }
    public static String getChannel() { return value("channel", "0"); }

    /** The back key: asks the game to show its exit dialog. Call it on the game's main thread. */
    public static native void nativeExitApp();
}
