package org.hostapp.phone;

import java.util.ArrayDeque;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.FutureTask;

/**
 * The phone host's GL thread, as a GLSurfaceView's render thread: it owns the EGL context, runs
 * the tasks queued for it (queueEvent) between frames, and calls nativeDrawFrame. Paced, it draws
 * continuously at 60 Hz in real time while the surface lives and the app is not paused, and the
 * UI thread's touches arrive while it draws; stepped, it draws exactly the frames it is granted,
 * each frame time 1/60 s (16,666,667 ns) after the one before, so a run is the same every time.
 */
final class GlThread {
    static final long FRAME_NANOS = 16_666_667L;

    private final boolean stepped;
    private final GameTimeReports reports;
    private final Thread thread;
    private final Object lock = new Object();
    // Guarded by lock.
    private final ArrayDeque<FutureTask<?>> tasks = new ArrayDeque<>();
    private long granted;
    private long drawn;
    private boolean drawing;
    private boolean running = true;
    // The GL thread's own.
    private long steppedNanos;
    private long lastFrameNanos = -1;
    private long nextPacedFrame;
    private boolean resumed;
    private boolean freshSurface;

    GlThread(boolean stepped, GameTimeReports reports) {
        this.stepped = stepped;
        this.reports = reports;
        thread = new Thread(this::loop, "GLThread");
        thread.start();
    }

    /** Runs `task` on the GL thread between two frames and waits for its result. */
    <T> T call(Callable<T> task) throws ExecutionException {
        FutureTask<T> future = new FutureTask<>(task);
        synchronized (lock) {
            tasks.add(future);
            lock.notifyAll();
        }
        try {
            return future.get();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            throw new ExecutionException(interrupted);
        }
    }

    /** Waits for `count` more frames (stepped: grants them). */
    void frames(long count) throws ExecutionException {
        if (count <= 0) return;
        synchronized (lock) {
            long target = drawn + count;
            if (stepped) granted += count;
            lock.notifyAll();
            try {
                while (drawn < target && running) {
                    if (!stepped && !drawing) throw new ExecutionException(new IllegalStateException("no frames are drawn"));
                    lock.wait();
                }
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
                throw new ExecutionException(interrupted);
            }
        }
    }

    long framesDrawn() {
        synchronized (lock) {
            return drawn;
        }
    }

    void stop() {
        synchronized (lock) {
            running = false;
            lock.notifyAll();
        }
        try {
            thread.join();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    // ----- from tasks, on the GL thread -----

    /** Paced frames run while the surface lives and the app is in the foreground. */
    void setDrawing(boolean on) {
        synchronized (lock) {
            drawing = on;
        }
    }

    /** The app came back: the next frame counts no game time (the library's rule). */
    void markResumed() {
        resumed = true;
        nextPacedFrame = 0;
    }

    /** Stepped: the frame clock moves on by `nanos` with no frame (time in the background). */
    void advanceClock(long nanos) { steppedNanos += nanos; }

    /** A new surface has nothing drawn on it until the next frame. */
    void surfaceMade() { freshSurface = true; }

    boolean surfaceHasFrame() { return !freshSurface; }

    // ----- the loop -----

    private void loop() {
        while (true) {
            FutureTask<?> task;
            synchronized (lock) {
                while (running && tasks.isEmpty() && !frameDue()) {
                    try {
                        lock.wait();
                    } catch (InterruptedException interrupted) {
                        return;
                    }
                }
                if (!running && tasks.isEmpty()) return;
                task = tasks.poll();
                if (task == null && stepped) granted--;
            }
            if (task != null) {
                task.run();
                continue;
            }
            drawFrame();
            synchronized (lock) {
                drawn++;
                lock.notifyAll();
            }
        }
    }

    private boolean frameDue() { return stepped ? granted > 0 : drawing; }

    private void drawFrame() {
        long now;
        if (stepped) {
            steppedNanos += FRAME_NANOS;
            now = steppedNanos;
        } else {
            now = pacedFrameTime();
        }
        // The game time the library counts for this frame, which the services' reports follow.
        double seconds = lastFrameNanos < 0 ? 1.0 / 60.0 : Math.min(0.1, Math.max(0, (now - lastFrameNanos) / 1e9));
        if (resumed) seconds = 0;
        resumed = false;
        lastFrameNanos = now;
        reports.beforeFrame(seconds);
        PhoneLib.nativeDrawFrame(now);
        freshSurface = false;
    }

    private long pacedFrameTime() {
        long now = System.nanoTime();
        if (nextPacedFrame == 0 || nextPacedFrame < now - FRAME_NANOS) nextPacedFrame = now;
        long wait = nextPacedFrame - now;
        if (wait > 0) {
            try {
                Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
            }
        }
        nextPacedFrame += FRAME_NANOS;
        return System.nanoTime();
    }
}
