// One comparison for both replays (window against module, window against the
// page in Chromium): the fields of a state the window's widgets showed that
// differ from another front end's state, as "field: window | other".
//
//   differences(window state, window's pane lines, other state) -> [text]
//
// A state is {values, enabled, folded, pictures, lines, error} by control and
// group key (web/model_json.h); the window's trace carries its pane only when
// it changed, so its lines come separately.
import { isDeepStrictEqual } from 'node:util';

export function differences(window, pane, other) {
    const out = [];
    for (const part of ['values', 'enabled', 'folded', 'pictures']) {
        for (const key of new Set([...Object.keys(window[part]), ...Object.keys(other[part] ?? {})])) {
            const a = window[part][key];
            const b = other[part]?.[key];
            if (!isDeepStrictEqual(a, b)) {
                out.push(`${part}.${key}: ${JSON.stringify(a)} | ${JSON.stringify(b)}`);
            }
        }
    }
    if (!isDeepStrictEqual(pane, other.lines)) {
        out.push(`lines: ${JSON.stringify(pane)} | ${JSON.stringify(other.lines)}`);
    }
    if (window.error !== other.error) {
        out.push(`error: ${JSON.stringify(window.error)} | ${JSON.stringify(other.error)}`);
    }
    return out;
}
