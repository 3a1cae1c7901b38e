package com.game.orbflick;

import com.game.orbflick.jni.HostBridge;

/**
 * A thin desktop host for the game library: loads liborbflick through System.loadLibrary (put
 * its folder on -Djava.library.path), starts the game, runs it frame by frame, then presses the
 * back key through {@link HostBridge#nativeExitApp()} and keeps running until the game ends,
 * which it does once the exit dialog's OK is pressed (a --replay file can press it).
 *
 * <pre>
 * java -Djava.library.path=build -cp build/java com.game.orbflick.DesktopLauncher [options]
 *   --frames N        frames before the back key (default 120)
 *   --grace N         frames allowed after the back key for the game to end (default 600)
 *   --resources DIR   where data/ and res/ are looked up first
 *   --save-dir DIR    where the save file goes
 *   --clock SECONDS   the game's wall clock at start (it then moves 1 s per 60 frames)
 *   --level N         start straight in small level N; the run ends with the level
 *   --autoplay        the bot plays
 *   --replay FILE     touches and keys recorded by the desktop player, played back
 *   --screenshot FILE the last frame as a 480 x 800 PNG
 * </pre>
 *
 * Exit status: 0 when the game ended (a level run: won), 1 when it did not end or the level was
 * lost, 2 for a bad command line or a game that could not start.
 */
public final class DesktopLauncher {
    private DesktopLauncher() {}

    private static native boolean nativeStart(String resources, String saveDir, long clock, int level,
                                              boolean autoplay, String replay);
    private static native boolean nativeFrame();
    private static native void nativeTouch(int phase, float x, float y);
    private static native boolean nativeScreenshot(String path);
    private static native int nativeStop();

    /** A touch in design units (0 began, 1 moved, 2 ended, 3 cancelled), for the next frame. */
    public static void touch(int phase, float x, float y) {
        nativeTouch(phase, x, y);
    }

    private static final class Options {
        int frames = 120;
        int grace = 600;
        String resources;
        String saveDir;
        long clock = -1;
        int level = 0;
        boolean autoplay;
        String replay;
        String screenshot;
    }

    private static int whole(String flag, String value, long low, long high) {
        try {
            long n = Long.parseLong(value);
            if (n >= low && n <= high) return (int) n;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new IllegalArgumentException(flag + " wants a whole number from " + low + ", not \"" + value + "\"");
    }

    private static Options parse(String[] args) {
        Options o = new Options();
        for (int i = 0; i < args.length; i++) {
            String flag = args[i];
            if (flag.equals("--autoplay")) {
                o.autoplay = true;
                continue;
            }
            if (i + 1 >= args.length) throw new IllegalArgumentException("unknown or incomplete option \"" + flag + "\"");
            String value = args[++i];
            switch (flag) {
                case "--frames": o.frames = whole(flag, value, 0, 100000000); break;
                case "--grace": o.grace = whole(flag, value, 0, 100000000); break;
                case "--level": o.level = whole(flag, value, 1, 100000); break;
                case "--clock":
                    try {
                        o.clock = Long.parseLong(value);
                    } catch (NumberFormatException e) {
                        o.clock = -1;
                    }
                    if (o.clock < 0) throw new IllegalArgumentException("--clock wants whole seconds, not \"" + value + "\"");
                    break;
                case "--resources": o.resources = value; break;
                case "--save-dir": o.saveDir = value; break;
                case "--replay": o.replay = value; break;
                case "--screenshot": o.screenshot = value; break;
                default: throw new IllegalArgumentException("unknown option \"" + flag + "\"");
            }
        }
        return o;
    }

    /** Runs the game as the options say; the exit status. */
    public static int run(String[] args) {
        Options o;
        try {
            o = parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("launcher: " + e.getMessage());
            return 2;
        }
        System.loadLibrary("orbflick");
        if (!nativeStart(o.resources, o.saveDir, o.clock, o.level, o.autoplay, o.replay)) {
            System.err.println("launcher: the game did not start (see the log above)");
            return 2;
        }
        boolean running = true;
        int frame = 0;
        while (running && frame < o.frames) {
            running = nativeFrame();
            frame++;
        }
        int backAt = -1;
        if (running) {
            HostBridge.nativeExitApp();   // the back key
            backAt = frame;
            for (int i = 0; running && i < o.grace; i++) {
                running = nativeFrame();
                frame++;
            }
        }
        if (o.screenshot != null && !nativeScreenshot(o.screenshot)) {
            System.err.println("launcher: cannot write " + o.screenshot);
        }
        int status = nativeStop();
        System.out.println("launcher: " + (backAt >= 0 ? "back key after " + backAt + " frames, " : "")
                + (running ? "the game did not end" : "the game ended after " + frame + " frames"));
        return running ? 1 : status;
    }

    public static void main(String[] args) {
        System.exit(run(args));
    }
}
