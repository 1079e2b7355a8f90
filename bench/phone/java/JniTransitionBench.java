// The Java side's half of a native call: a loop calling native methods that do nothing, with the
// signatures of nativeDrawFrame and nativeTouchMoved. Prints nanoseconds a call.
//   java -cp <dir> JniTransitionBench <path of libjni_transition_noop.so>
public final class JniTransitionBench {
    static native boolean drawFrame(long frameTimeNanos);

    static native void touchMoved(int pointerId, float x, float y);

    private static final int CALLS = 5_000_000;

    private JniTransitionBench() {}

    public static void main(String[] args) {
        System.load(args[0]);
        double[] draw = new double[7];
        double[] touch = new double[7];
        // The first rounds run interpreted, then compiled; the median is of the compiled ones.
        for (int round = 0; round < 3 + draw.length; ++round) {
            long start = System.nanoTime();
            for (int i = 0; i < CALLS; ++i)
                drawFrame(i);
            long middle = System.nanoTime();
            for (int i = 0; i < CALLS; ++i)
                touchMoved(i & 7, i, -i);
            long end = System.nanoTime();
            if (round >= 3) {
                draw[round - 3] = (middle - start) / (double) CALLS;
                touch[round - 3] = (end - middle) / (double) CALLS;
            }
        }
        java.util.Arrays.sort(draw);
        java.util.Arrays.sort(touch);
        System.out.printf("Java to native and back, median of %d rounds of %d calls: drawFrame(long) %.1f ns,"
                + " touchMoved(int, float, float) %.1f ns%n", draw.length, CALLS, draw[draw.length / 2],
                touch[touch.length / 2]);
    }
}
