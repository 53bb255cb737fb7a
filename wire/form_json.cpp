/*
 * Builds one ordered JSON description of the form and dumps it to text. The description holds the
 * application's title, version, caption and site link. It holds each group with its control keys
 * and any opening controls. It holds every control, listed group by group in tab order, with its
 * texts, kind, first-display value, list items and presets. It also holds the buttons, the pane,
 * the brick and wall pictures per list item, and the order description. The site and version come
 * from build defines, and the #error checks stop compilation when either is absent.
 * DescribeFormJson builds the text once and returns it from then on.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form_data.h"
#include "wire/report_json.h"
#include "wire/report_order.h"

// The build supplies the site and the version text the window's version
// record gives (tools/CMakeLists.txt).
#ifndef BRICKCALC_SITE_ADDRESS
#error "BRICKCALC_SITE_ADDRESS is not defined"
#endif
#ifndef BRICKCALC_VERSION_TEXT
#error "BRICKCALC_VERSION_TEXT is not defined"
#endif

namespace brickcalc {
namespace {

// Members in the order they are written, as the description documents them.
using Json = nlohmann::ordered_json;

constexpr std::string_view kSite = BRICKCALC_SITE_ADDRESS;
constexpr std::string_view kVersion = BRICKCALC_VERSION_TEXT;

Json TextOrNull(std::string_view text) {
    // An empty text becomes JSON null, so a control without a unit or hint shows null rather than
    // "".
    return text.empty() ? Json(nullptr) : Json(text);
}

// Raises only ASCII a to z and copies every other byte unchanged, so "ab-1" becomes "AB-1".
std::string Upper(std::string_view ascii) {
    std::string out(ascii);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string_view KeyOf(TControlId id) {
    return FormControl(id).key;
}

Json Keys(std::span<const TControlId> ids) {
    Json keys = Json::array();
    for (const TControlId id : ids) {
        keys.push_back(KeyOf(id));
    }
    return keys;
}

const char* KindName(TInputKind kind) {
    switch (kind) {
        case TInputKind::Edit:
            return "edit";
        case TInputKind::Count:
            return "count";
        case TInputKind::Tick:
            return "tick";
        case TInputKind::List:
            return "list";
    }
    // Reached only for a kind value outside the four enumerators, which is then described as an
    // edit.
    return "edit";
}

// The type of "value" follows the kind: a string for edits and counts, a boolean for ticks, an
// item index for lists. Each is read from `first` through the member pointer that the kind selects
// in the control's table entry.
Json Control(const TInputControl& c, const TFormGroup& group, const TControlValues& first) {
    const TControlTexts& t = *c.texts;
    Json j;
    j["key"] = c.key;
    j["name"] = c.name;
    j["kind"] = KindName(c.kind);
    j["caption"] = t.caption;
    j["unit"] = TextOrNull(t.unit);
    j["name_for_screen_reader"] = ScreenReaderName(t);
    j["hint"] = TextOrNull(t.hint);
    switch (c.kind) {
        case TInputKind::Edit:
            j["value"] = first.*c.text;
            break;
        case TInputKind::Count:
            j["value"] = first.*c.text;
            // Only count controls carry minimum and maximum members.
            j["minimum"] = kCountMinimum;
            j["maximum"] = kCountMaximum;
            break;
        case TInputKind::Tick:
            j["value"] = first.*c.tick;
            break;
        case TInputKind::List: {
            j["value"] = first.*c.item;
            Json items = Json::array();
            const auto texts = c.items();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                items.push_back({{"index", i}, {"text", texts[i]}});
            }
            j["items"] = std::move(items);
            // Only lists that fill edits get "presets". An item whose PresetTexts is empty is
            // skipped, so the indexes can have gaps: items 0 and 2 may be present with 1 absent.
            if (c.fillsEdits) {
                Json presets = Json::array();
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const auto preset = PresetTexts(c.id, static_cast<int>(i));
                    if (preset.empty()) {
                        continue;
                    }
                    Json written = Json::array();
                    for (const TPresetText& p : preset) {
                        written.push_back({{"key", KeyOf(p.edit)}, {"text", p.text}});
                    }
                    presets.push_back({{"index", i}, {"texts", std::move(written)}});
                }
                j["presets"] = std::move(presets);
            }
            break;
        }
    }
    j["group"] = group.key;
    return j;
}

// The picture each item of `list` shows, by item index; null where the box
// stays empty.
template <typename IndexOf>
Json PicturesOf(TControlId list, std::string_view caption, std::string_view unit,
                std::span<const std::string_view> files, IndexOf indexOf, Json& forItem) {
    // indexOf maps each list item to a picture index, and an index outside `files` puts null in
    // forItem. Each picture appears once in the result, named after the first item that shows it.
    // If items 0 and 1 both map to picture 2, forItem is [2,2] and the result holds one entry
    // named from item 0, with file files[2] plus ".svg".
    Json pictures = Json::array();
    forItem = Json::array();
    const auto items = FormControl(list).items();
    std::vector<bool> named(files.size(), false);
    for (std::size_t item = 0; item < items.size(); ++item) {
        const int picture = indexOf(static_cast<int>(item));
        if (picture < 0 || static_cast<std::size_t>(picture) >= files.size()) {
            forItem.push_back(nullptr);
            continue;
        }
        forItem.push_back(picture);
        if (!named[static_cast<std::size_t>(picture)]) {
            named[static_cast<std::size_t>(picture)] = true;
            pictures.push_back(
                {{"index", picture},
                 {"name", PictureName(caption, items[item], unit)},
                 {"file", std::string(files[static_cast<std::size_t>(picture)]) + ".svg"}});
        }
    }
    return pictures;
}

Json Describe() {
    Json d;
    d["title"] = kApplicationTitle;
    d["version"] = kVersion;
    // Joins the title, a space, the site text in capitals, kVersionWord and the version text.
    d["caption"] = std::string(kApplicationTitle) + " " + Upper(kSite) + std::string(kVersionWord) +
                   std::string(kVersion);
    d["site"] = {{"text", kSite}, {"address", SiteLinkAddress(kSite, kVersion)}};

    const TControlValues first = FirstDisplayValues();
    Json groups = Json::array();
    Json controls = Json::array();
    for (const TFormGroup& group : kFormGroups) {
        Json g;
        g["key"] = group.key;
        g["name"] = group.name;
        g["title"] = group.title;
        g["controls"] = Keys(group.controls);
        // Only a group with opening controls gets "opening", which names the keys of its count,
        // by_total_area, total_area and piece controls.
        if (group.opening != nullptr) {
            const TOpeningControls& o = *group.opening;
            g["opening"] = {{"count", KeyOf(o.count)},
                            {"by_total_area", KeyOf(o.byTotalArea)},
                            {"total_area", KeyOf(o.totalArea)},
                            {"pieces", Keys(o.pieces)}};
        }
        groups.push_back(std::move(g));
        // Controls are listed in each group's tab order, group after group, and each control
        // records its group's key.
        for (const TControlId id : group.tabOrder) {
            controls.push_back(Control(FormControl(id), group, first));
        }
    }
    d["groups"] = std::move(groups);
    d["controls"] = std::move(controls);

    Json buttons = Json::array();
    for (const TFormButton& b : kFormButtons) {
        buttons.push_back({{"key", b.key}, {"name", b.name}, {"text", b.text}});
    }
    d["buttons"] = std::move(buttons);
    d["pane"] = {{"name", kPaneObjectName}, {"title", kPaneTitle}};

    // Brick pictures are named after the Brick group's title with no unit, and wall pictures after
    // the wall-thickness list's caption and unit.
    const TControlTexts& wall = ControlTexts(TControlId::ComboBox_WallThickness);
    Json brickForItem;
    Json wallForItem;
    Json pictures;
    pictures["brick"] = PicturesOf(TControlId::ComboBox_Brick, FormGroup(TGroupId::Brick).title, {},
                                   kBrickPictureFiles, BrickPictureIndex, brickForItem);
    pictures["wall"] = PicturesOf(TControlId::ComboBox_WallThickness, wall.caption, wall.unit,
                                  kWallPictureFiles, WallPictureIndex, wallForItem);
    pictures["brick_for_item"] = std::move(brickForItem);
    pictures["wall_for_item"] = std::move(wallForItem);
    d["pictures"] = std::move(pictures);
    // The order description arrives as text and is parsed back so it nests as an object. This
    // parse uses exceptions, so text that is not valid JSON would throw here.
    d["order"] = Json::parse(DescribeOrderJson());
    return d;
}

}  // namespace

std::string DescribeFormJson() {
    // The tables are constant: made once.
    static const std::string text = Describe().dump();
    return text;
}

}  // namespace brickcalc
