// The two windows' layout as data: every control with its place, caption, font weight,
// picture, place in the tab order, accessible name and tooltip. Both toolkits build their
// controls from these tables, and the window tests check what they built against them.
#pragma once

#include "toolkit/placement.h"

#include <span>
#include <string_view>

namespace forms {

enum class ControlKind {
    Label,
    ClickLabel,    // a label that raises onClick
    AutoSizeLabel, // a label that sizes itself to its text
    Button,
    ToolButton, // a flat picture button that takes no focus
    CheckBox,
    Edit,
    ComboBox,
    ListBox,
};

// The button pictures, drawn by each toolkit.
enum class Picture {
    None,
    Tools,   // settings
    Refresh, // a circular arrow
    Check,   // a blue check mark
    Door,    // a door
    Folder,  // an open yellow folder
    Pen,     // a hand writing with a pen
    Test,    // a red circular arrow around an exclamation mark
};

enum class Weight { Normal, Bold };

// A font by its Windows name; each toolkit maps the name to a family of its system.
struct Font
{
    std::string_view family; // empty: the window's font
    int points = 0;
};

// The texts are the program's own, UTF-8.
struct ControlLayout
{
    std::string_view name;
    ControlKind kind;
    Rect place; // in client pixels
    std::string_view caption = {};
    Weight weight = Weight::Normal;
    Picture picture = Picture::None;
    // The place in the focus chain, from 0; kNoFocus for a control the keyboard never
    // focuses (the labels and the tool buttons).
    int tabOrder = kNoFocus;
    // For assistive technology, where no caption says what the control is.
    std::string_view accessibleName = {};
    // Shown while the mouse rests on the control; also its accessible description, since
    // a control that takes no focus is told about by its key here.
    std::string_view toolTip = {};
    // For a label: the control it names.
    std::string_view buddy = {};
    bool visible = true;
    bool enabled = true;
    bool readOnly = false; // an edit the user cannot type into
    bool redText = false;  // a label that reports errors
    int visibleItems = 0;  // the rows a combo box's list shows dropped down; 0: 8
    Font font = {};

    static constexpr int kNoFocus = -1;
};

struct WindowLayout
{
    std::string_view name;
    std::string_view title;
    Size client; // the client area; the frame comes from the system
    Font font;
    // Told to assistive technology about the window as a whole: its command keys.
    std::string_view accessibleDescription;
    // In creation order, which is the tab order: the controls that take the focus first.
    std::span<const ControlLayout> controls;
};

// The control of window named name, or null.
constexpr const ControlLayout *FindControl(const WindowLayout &window, std::string_view name)
{
    for (const ControlLayout &control : window.controls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

namespace layout {

// The tables as laid out by hand, a control's fields together on its lines.
// clang-format off
inline constexpr Font kWindowFont {"MS Sans Serif", 8};

using enum ControlKind;

inline constexpr ControlLayout kMainControls[] = {
    {.name = "Brun", .kind = Button, .place = {46, 450, 27, 25}, .caption = "Обновить", .weight = Weight::Bold,
     .picture = Picture::Refresh, .tabOrder = 0, .visible = false},
    {.name = "Bexit", .kind = Button, .place = {478, 446, 86, 25}, .caption = "Выход", .weight = Weight::Bold,
     .picture = Picture::Door, .tabOrder = 1},
    {.name = "LB", .kind = ListBox, .place = {12, 108, 549, 297}, .tabOrder = 2,
     .accessibleName = "Список объектов", .font = {"Courier New", 9}},
    {.name = "EP", .kind = Edit, .place = {13, 415, 121, 21}, .tabOrder = 3, .accessibleName = "Текст для поиска"},
    {.name = "Bp", .kind = Button, .place = {143, 416, 75, 21}, .caption = "Найти", .tabOrder = 4},
    {.name = "Bpp", .kind = Button, .place = {225, 416, 75, 21}, .caption = "Продолжить", .tabOrder = 5,
     .enabled = false},
    {.name = "CBfil", .kind = CheckBox, .place = {316, 416, 61, 17}, .caption = "фильтр", .tabOrder = 6},
    {.name = "BitBtn2", .kind = Button, .place = {370, 446, 91, 25}, .caption = "Выбрать", .weight = Weight::Bold,
     .picture = Picture::Check, .tabOrder = 7},
    {.name = "CBreg", .kind = ComboBox, .place = {64, 6, 205, 22}, .tabOrder = 8, .accessibleName = "Регион",
     .enabled = false},
    {.name = "CBray", .kind = ComboBox, .place = {64, 44, 281, 22}, .tabOrder = 9, .accessibleName = "Район",
     .visibleItems = 16},
    {.name = "Button1", .kind = Button, .place = {348, 44, 21, 22}, .caption = "X", .tabOrder = 10,
     .accessibleName = "Очистить район"},
    {.name = "CBsort", .kind = CheckBox, .place = {436, 416, 125, 17}, .caption = "сортировка по коду",
     .tabOrder = 11},
    {.name = "Label1", .kind = Label, .place = {19, 10, 39, 13}, .caption = "Регион:", .buddy = "CBreg"},
    {.name = "Label2", .kind = ClickLabel, .place = {27, 46, 34, 13}, .caption = "Район:", .buddy = "CBray"},
    {.name = "Linf", .kind = AutoSizeLabel, .place = {153, 445, 5, 13}, .weight = Weight::Bold, .redText = true},
    {.name = "Bconf", .kind = ToolButton, .place = {18, 450, 23, 25}, .picture = Picture::Tools,
     .accessibleName = "Настройка", .toolTip = "Настройка (F2)"},
};

inline constexpr WindowLayout kMainWindow {.name = "fmMain", .title = "Терпоиск", .client = {579, 488},
                                         .font = kWindowFont, .accessibleDescription = "Настройка: F2",
                                         .controls = kMainControls};

inline constexpr ControlLayout kConfControls[] = {
    {.name = "Bzap", .kind = Button, .place = {336, 155, 85, 25}, .caption = "Записать", .weight = Weight::Bold,
     .picture = Picture::Pen, .tabOrder = 0},
    {.name = "Bexit", .kind = Button, .place = {425, 155, 76, 25}, .caption = "Выход", .weight = Weight::Bold,
     .picture = Picture::Door, .tabOrder = 1},
    {.name = "Btest", .kind = Button, .place = {12, 156, 153, 25}, .caption = "Проверить соединение",
     .picture = Picture::Test, .tabOrder = 2},
    {.name = "Edirsp", .kind = Edit, .place = {128, 16, 349, 21}, .tabOrder = 3,
     .accessibleName = "Путь к справочникам", .readOnly = true},
    {.name = "CBreg", .kind = ComboBox, .place = {128, 51, 261, 21}, .tabOrder = 4, .accessibleName = "Регион",
     .visibleItems = 16},
    {.name = "Label1", .kind = Label, .place = {12, 20, 112, 13}, .caption = "Путь к справочникам:",
     .buddy = "Edirsp"},
    {.name = "Bosn", .kind = ToolButton, .place = {480, 16, 23, 22}, .picture = Picture::Folder,
     .accessibleName = "Выбрать путь к справочникам", .toolTip = "Обзор (F4)"},
    {.name = "Label2", .kind = Label, .place = {87, 55, 39, 13}, .caption = "Регион:", .buddy = "CBreg"},
    {.name = "Ltest", .kind = AutoSizeLabel, .place = {172, 160, 4, 4}, .weight = Weight::Bold},
};

inline constexpr WindowLayout kConfWindow {.name = "fmConf", .title = "Настройка", .client = {514, 197},
                                         .font = kWindowFont, .accessibleDescription = "Обзор: F4",
                                         .controls = kConfControls};
// clang-format on

// What the toolkits rely on: names unique, the focus-taking controls first and in tab
// order, every buddy a control of the same window, the tool buttons and labels outside
// the focus chain.
constexpr bool IsConsistent(const WindowLayout &window)
{
    int nextTab = 0;
    bool focusChainEnded = false;
    for (const ControlLayout &control : window.controls) {
        int sameName = 0;
        for (const ControlLayout &other : window.controls)
            sameName += other.name == control.name ? 1 : 0;
        if (sameName != 1)
            return false;
        if (control.tabOrder == ControlLayout::kNoFocus) {
            focusChainEnded = true;
        } else if (focusChainEnded || control.tabOrder != nextTab++) {
            return false;
        }
        const bool focusless = control.kind == Label || control.kind == ClickLabel || control.kind == AutoSizeLabel
            || control.kind == ToolButton;
        if (focusless != (control.tabOrder == ControlLayout::kNoFocus))
            return false;
        // Counted, not looked up: GCC's UBSan makes a pointer's test against null no
        // constant expression.
        int buddies = 0;
        for (const ControlLayout &other : window.controls)
            buddies += other.name == control.buddy ? 1 : 0;
        if (!control.buddy.empty() && buddies != 1)
            return false;
    }
    return true;
}
static_assert(IsConsistent(kMainWindow));
static_assert(IsConsistent(kConfWindow));

} // namespace layout

} // namespace forms
