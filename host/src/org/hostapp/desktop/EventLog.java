package org.hostapp.desktop;

import java.io.BufferedWriter;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;

/** Analytics events as JSON lines: {"name":"...","params":{...}}, in the order sent. */
public final class EventLog {
    private final BufferedWriter writer;

    private EventLog(BufferedWriter writer) { this.writer = writer; }

    static EventLog none() { return new EventLog(null); }

    static EventLog open(Path path) throws IOException {
        return new EventLog(Files.newBufferedWriter(path, StandardCharsets.UTF_8));
    }

    public synchronized void write(String name, Map<String, Object> params) {
        if (writer == null) return;
        StringBuilder line = new StringBuilder("{\"name\":");
        quote(line, name);
        line.append(",\"params\":{");
        boolean first = true;
        for (Map.Entry<String, Object> entry : params.entrySet()) {
            if (!first) line.append(',');
            first = false;
            quote(line, entry.getKey());
            line.append(':');
            Object value = entry.getValue();
            if (value instanceof String) quote(line, (String) value);
            else line.append(value);
        }
        line.append("}}");
        try {
            writer.write(line.toString());
            writer.newLine();
            writer.flush();
        } catch (IOException error) {
            DesktopHost.log("cannot write an event: " + error);
        }
    }

    synchronized void close() {
        if (writer == null) return;
        try {
            writer.close();
        } catch (IOException ignored) {
            // nothing left to save
        }
    }

    static void quote(StringBuilder out, String text) {
        out.append('"');
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        out.append('"');
    }
}
