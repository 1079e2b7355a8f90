package android.os;

import java.util.LinkedHashMap;
import java.util.Map;

/** A stand-in for the phone's parameter bundle: typed values under string keys, in put order. */
public final class Bundle {
    private final Map<String, Object> values = new LinkedHashMap<>();

    public void putString(String key, String value) { values.put(key, value); }
    public void putInt(String key, int value) { values.put(key, value); }
    public void putDouble(String key, double value) { values.put(key, value); }
    public void putBoolean(String key, boolean value) { values.put(key, value); }
    public Map<String, Object> asMap() { return values; }
}
