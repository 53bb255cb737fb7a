// The engine, as the page uses it: the WebAssembly build of the engine and
// the report tool's JSON forms (brickcalc.js + brickcalc.wasm, made by
// Emscripten beside this file), behind three plain functions.
//
//   loadEngine() --> { describe() -> JSON text of the form,
//                      estimate(JSON text of control values) -> JSON text,
//                      readCount(text) -> the number a count box reads,
//                      isWholeCount(text) -> whether that text is a whole
//                          number (a box whose text is not is reset to "0"),
//                      state() -> JSON text of the form model's state,
//                      reset() -> the same, back at the first display,
//                      apply(JSON text of one event) -> the new state's JSON
//                          text (or {"event_error": ...}),
//                      openLink(JSON text of [name, value] pairs) -> JSON
//                          text of {state, notices, named} }
//
// The form model (web/model_json.h) decides every state: the page draws it.
//
// Every text crosses as UTF-8 through the module's memory; nothing of
// Emscripten is seen outside this file.
import createBrickcalc from './brickcalc.js';

// The module's binary beside this file. Its name is written once, here, so
// that web/assemble.py can give it the hashed name it serves it under
// (Emscripten's own loader keeps the plain name). The browser compiles it
// while it streams in (WebAssembly.instantiateStreaming, which Emscripten's
// loader uses where the server sends application/wasm, and falls back from
// to compiling the whole download otherwise).
const WASM = './brickcalc.wasm';

// `options` go to Emscripten's factory (a test under node hands it the
// module's bytes as wasmBinary); the page calls it without any.
export async function loadEngine(options = {}) {
    const locateFile = (file, prefix) => (file.endsWith('.wasm') ? new URL(WASM, import.meta.url).href : prefix + file);
    const module = await createBrickcalc({ locateFile, ...options });

    // Calls `entry` with the text copied into the module's memory, and
    // frees the copy whatever happens.
    function withText(entry, text) {
        const size = module.lengthBytesUTF8(text);
        const pointer = module._malloc(size + 1);
        if (pointer === 0) {
            throw new Error('brickcalc: out of memory');
        }
        try {
            module.stringToUTF8(text, pointer, size + 1);
            return entry(pointer, size);
        } finally {
            module._free(pointer);
        }
    }

    let description = null;
    return Object.freeze({
        describe() {
            if (description === null) {
                description = module.UTF8ToString(module._brickcalc_describe());
            }
            return description;
        },
        estimate(json) {
            return module.UTF8ToString(withText(module._brickcalc_estimate, String(json)));
        },
        readCount(text) {
            return withText(module._brickcalc_read_count, String(text));
        },
        isWholeCount(text) {
            return withText(module._brickcalc_count_is_whole, String(text)) === 1;
        },
        state() {
            return module.UTF8ToString(module._brickcalc_state());
        },
        reset() {
            return module.UTF8ToString(module._brickcalc_reset());
        },
        apply(json) {
            return module.UTF8ToString(withText(module._brickcalc_apply, String(json)));
        },
        openLink(json) {
            return module.UTF8ToString(withText(module._brickcalc_open_link, String(json)));
        },
    });
}
