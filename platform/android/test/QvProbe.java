// Test-only natives of the JNI test library.
public class QvProbe {
    public static native void setUp(String writableDir);
    public static native void runHub();
    public static native void leaveHub();
    public static native String deviceToken();
    public static native boolean hasKeptPurchase();
    public static native int pendingRoomId();
    public static native boolean openLine(String text);
    public static native boolean callMissing();
    public static native void startPurchase(String productId);
}
