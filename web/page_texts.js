// The page's own texts: everything the page shows that the engine's
// description of the window does not give. Kept in one table so that
// nothing Russian is scattered through the modules that show it.
//
//   PAGE_TEXTS.<name> --fillText(template, {name: value})--> the text shown
//
// A template names what it is filled with in braces ("{calculate}" is the
// calculate button's text from the description, never a copy of it).

export const PAGE_TEXTS = Object.freeze({
    // Beside a report made from other inputs than those now in the fields.
    stale: 'Данные изменены — нажмите «{calculate}»',
    // The engine reads one request of at most {limit} bytes; a field whose
    // text makes it longer is named, and the report on screen stays.
    tooLong: 'Слишком длинный текст в поле «{field}». Все поля вместе вмещают не больше ' +
        '{limit} байт текста (UTF-8). Сократите текст и нажмите «{calculate}»; ' +
        'прежний результат сохранен.',
    sheet: Object.freeze({
        inputs: 'Исходные данные',
        report: 'Результат расчета',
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
