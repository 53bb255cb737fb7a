// The page's own texts: everything the page shows that the engine's
// description of the window does not give. Kept in one table so that
// nothing Russian is scattered through the modules that show it.
//
//   PAGE_TEXTS.<name> --fillText(template, {name: value})--> the text shown
//
// A template names what it is filled with in braces ("{calculate}" is the
// calculate button's text from the description, never a copy of it).

export const PAGE_TEXTS = Object.freeze({
    // When the engine cannot run: what happened, and what the user can do.
    noWebAssembly: 'Этот браузер не выполняет WebAssembly, а без него калькулятор не может считать. ' +
        'Откройте страницу в современном браузере (Chrome, Firefox, Safari, Edge) или обновите этот.',
    loadFailed: 'Не удалось загрузить модуль расчёта, поэтому калькулятор не может считать. ' +
        'Проверьте подключение к интернету и обновите страницу; если это не поможет, сообщите владельцу сайта.',
    // A newer build has taken over from the one the open page came from.
    update: 'Доступна новая версия.',
    updateButton: 'Обновить',
    // Beside a report made from other inputs than those now in the fields.
    stale: 'Данные изменены — нажмите «{calculate}»',
    // The values of one estimate fit {limit} bytes (a line of the report
    // tool's batch); a field whose text makes them longer is named, and the
    // report on screen stays.
    tooLong: 'Слишком длинный текст в поле «{field}». Все поля вместе вмещают не больше ' +
        '{limit} байт текста (UTF-8). Сократите текст и нажмите «{calculate}»; ' +
        'прежний результат сохранен.',
    sheet: Object.freeze({
        inputs: 'Исходные данные',
        nothing: 'Расчет еще не выполнен: результатов нет. Нажмите «{calculate}» и распечатайте лист снова.',
        error: 'Расчет прерван ошибкой: {message}',
        date: 'Дата: {date}',
        address: 'Адрес страницы: {address}',
    }),
});

// The template with each "{name}" replaced by values[name] (as text).
export function fillText(template, values) {
    return template.replace(/\{(\w+)\}/g, (whole, name) =>
        Object.hasOwn(values, name) ? String(values[name]) : whole);
}
