package org.hostapp.phone;

import com.brel.gamesdk.BaseSdk.BaseSdk;
import java.util.PriorityQueue;
import org.hostapp.desktop.DesktopHost;

/**
 * The simulated services' reports on the game's own time, as the in-process fake host times them
 * with the frame scheduler: a report asked for with a delay of d seconds is handed to the library
 * (through nativeRunOnGLThread) before the first frame that brings the game's time d past the
 * moment it was asked for. Game time is what the library counts: a frame's time (at most 0.1 s),
 * the first frame 1/60 s and the first frame after a resume nothing, so a pause moves no report.
 */
final class GameTimeReports implements DesktopHost.ReportClock {
    private static final double SLACK = 1e-6;  // the frame scheduler's

    private record Pending(double due, long order, Runnable report) {}

    private final PriorityQueue<Pending> pending = new PriorityQueue<>(
            (a, b) -> a.due != b.due ? Double.compare(a.due, b.due) : Long.compare(a.order, b.order));
    private double now;
    private long order;

    @Override
    public synchronized void schedule(double seconds, Runnable report) {
        pending.add(new Pending(now + Math.max(0, seconds), order++, report));
    }

    /**
     * On the GL thread, before a frame of `seconds` game time: what falls due in it goes in first.
     * The time is added up as the scheduler adds it: the Director's float frame time.
     */
    void beforeFrame(double frameSeconds) {
        double seconds = (float) frameSeconds;
        while (true) {
            Runnable due;
            synchronized (this) {
                if (pending.isEmpty() || pending.peek().due > now + seconds + SLACK) break;
                due = pending.poll().report;
            }
            BaseSdk.nativeRunOnGLThread(due);
        }
        synchronized (this) {
            now += seconds;
        }
    }
}
