package org.hostapp.phone;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/**
 * A script of the headless runner's language (docs/desktop.md): wait S, down/move/up X Y in design
 * units from the bottom-left, cancel, key back, screenshot FILE, pause S [lose-context],
 * lose-context, quit, # comments. Parsed whole before the run; the first malformed line is an error.
 */
final class HostScript {
    enum Kind { WAIT, DOWN, MOVE, UP, CANCEL, KEY_BACK, SCREENSHOT, QUIT, PAUSE, LOSE_CONTEXT }

    static final class Command {
        final Kind kind;
        final int line;
        long frames;          // WAIT: seconds rounded to the nearest 1/60 s frame
        double seconds;       // PAUSE
        boolean loseContext;  // PAUSE
        float x;
        float y;
        String file;          // SCREENSHOT

        Command(Kind kind, int line) {
            this.kind = kind;
            this.line = line;
        }
    }

    static final class ParseError extends Exception {
        private static final long serialVersionUID = 1L;

        ParseError(String message) { super(message); }
    }

    private static final Pattern NUMBER = Pattern.compile("[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?");

    private HostScript() {}

    static List<Command> parse(String text) throws ParseError {
        List<Command> commands = new ArrayList<>();
        String[] lines = text.split("\n", -1);
        // A final newline ends the last line; it starts no line of its own.
        int count = text.endsWith("\n") ? lines.length - 1 : lines.length;
        for (int i = 0; i < count; i++) {
            String line = lines[i];
            if (line.endsWith("\r")) line = line.substring(0, line.length() - 1);
            String trimmed = line.strip();
            if (trimmed.isEmpty() || trimmed.startsWith("#")) continue;
            String[] words = trimmed.split("[ \t]+");
            commands.add(command(words, i + 1, line));
        }
        return commands;
    }

    private static Command command(String[] w, int number, String line) throws ParseError {
        String word = w[0];
        switch (word) {
            case "wait": {
                Double seconds = w.length == 2 ? number(w[1]) : null;
                if (seconds == null || seconds < 0 || seconds > 1e6) throw fail(number, line, "wait wants a number of seconds");
                Command c = new Command(Kind.WAIT, number);
                c.frames = Math.round(seconds * 60.0);
                return c;
            }
            case "down":
            case "move":
            case "up": {
                Double x = w.length == 3 ? number(w[1]) : null;
                Double y = w.length == 3 ? number(w[2]) : null;
                if (x == null || y == null) throw fail(number, line, word + " wants X Y");
                Command c = new Command(word.equals("down") ? Kind.DOWN : word.equals("move") ? Kind.MOVE : Kind.UP, number);
                c.x = (float) (double) x;
                c.y = (float) (double) y;
                return c;
            }
            case "cancel":
                if (w.length != 1) throw fail(number, line, "cancel takes nothing");
                return new Command(Kind.CANCEL, number);
            case "key":
                if (w.length != 2 || !w[1].equals("back")) throw fail(number, line, "the only key is \"key back\"");
                return new Command(Kind.KEY_BACK, number);
            case "screenshot": {
                if (w.length != 2) throw fail(number, line, "screenshot wants one file name");
                Command c = new Command(Kind.SCREENSHOT, number);
                c.file = w[1];
                return c;
            }
            case "pause": {
                Double seconds = w.length >= 2 ? number(w[1]) : null;
                if (seconds == null || seconds < 0 || seconds > 1e6) throw fail(number, line, "pause wants a number of seconds");
                Command c = new Command(Kind.PAUSE, number);
                c.seconds = seconds;
                if (w.length > 2) {
                    if (w.length != 3 || !w[2].equals("lose-context"))
                        throw fail(number, line, "pause takes seconds and at most \"lose-context\"");
                    c.loseContext = true;
                }
                return c;
            }
            case "lose-context":
                if (w.length != 1) throw fail(number, line, "lose-context takes nothing");
                return new Command(Kind.LOSE_CONTEXT, number);
            case "quit":
                if (w.length != 1) throw fail(number, line, "quit takes nothing");
                return new Command(Kind.QUIT, number);
            default:
                throw fail(number, line, "unknown command \"" + word + "\"");
        }
    }

    /** A finite decimal number, or null. */
    private static Double number(String word) {
        if (!NUMBER.matcher(word).matches()) return null;
        double value = Double.parseDouble(word);
        return Double.isFinite(value) ? value : null;
    }

    private static ParseError fail(int number, String line, String why) {
        return new ParseError("script line " + number + ": " + why + ": \"" + line + "\"");
    }
}
