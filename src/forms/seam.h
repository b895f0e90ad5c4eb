// The seam between the windows' behaviour and a toolkit, stated once and checked by every
// build: what the shared handlers may use of the toolkit's controls, windows and collator.
//
// A toolkit supplies "ui/ui.h" (src/qt/ui or src/win32/ui) with the types below, built from
// the layout tables (layout.h), and defines the functions of toolkit.h. The handlers include
// this header and nothing else of the toolkit, so they can reach only what is required here;
// each build fails on a toolkit type that lacks a requirement, and the Linux build checks
// the handlers against the Win32 headers too, so a call only one toolkit offers fails in
// seconds.
#pragma once

#include "datafiles/classifierfile.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"
#include "textutil/texttypes.h"
#include "ui/ui.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <utility>

namespace forms::seam {

using textutil::Cp1251Text;
using textutil::Cp1251View;
using textutil::PathBytes;
using textutil::PathView;
using textutil::Utf8Text;
using textutil::Utf8View;

// The requirements as written; clang-format 14 would break each { expression } -> type apart.
// clang-format off
// What raises an event, told apart by name; the events a control can raise.
template<typename T>
concept Object = requires(const T *sender, T &object) {
    { ui::NameOf(sender) } -> std::convertible_to<std::string>;
    { object.onClick } -> std::convertible_to<std::function<void()>>;
    { object.onDoubleClick } -> std::convertible_to<std::function<void()>>;
    { object.onChange } -> std::convertible_to<std::function<void()>>;
    { object.onFocusOut } -> std::convertible_to<std::function<void()>>;
    object.onKeyPress = std::function<void(char &)>();
};

template<typename T>
concept Control = Object<T> && requires(T &control, const T &shown) {
    control.setEnabled(true);
    { shown.isEnabled() } -> std::same_as<bool>;
    control.setFocus();
    control.hide();
    { shown.isHidden() } -> std::same_as<bool>;
};

// The program's own text; reportStatus shows an outcome as setAutoText does and tells it to
// assistive technology, which speaks it unprompted.
template<typename T>
concept AutoSizeLabel = Control<T> && requires(T &label, Utf8View utf8) {
    label.setAutoText(utf8);
    label.reportStatus(utf8);
};

template<typename T>
concept CheckBox = Control<T> && requires(T &box, const T &shown) {
    { shown.isChecked() } -> std::same_as<bool>;
    box.setChecked(false);
};

// Typed text in Windows-1251; a path as the file system's bytes.
template<typename T>
concept Edit = Control<T> && requires(T &edit, const T &shown, PathView path) {
    { shown.isEmpty() } -> std::same_as<bool>;
    { shown.userText() } -> std::same_as<Cp1251Text>;
    edit.setPath(path);
    { shown.path() } -> std::same_as<PathBytes>;
};

// Items in Windows-1251, in collation order once sorted; addItemsInOrder adds items known
// to be in the box's order already, after those it holds.
template<typename T>
concept ComboBox = Control<T> && requires(T &box, const T &shown, Cp1251View text,
                                          const std::vector<Cp1251View> &texts, int index) {
    box.clear();
    box.addItemText(text);
    box.addItemsInOrder(texts);
    box.setSorted(true);
    { shown.count() } -> std::same_as<int>;
    { shown.itemText(index) } -> std::same_as<Cp1251Text>;
    { shown.selectedText() } -> std::same_as<Cp1251Text>;
    box.setCurrentIndex(index);
};

// Rows held as the classifier's bytes, Windows-1251, and handed out as views of them; one
// selected row, or -1.
template<typename T>
concept ListBox =
    Control<T> && requires(T &list, const T &shown, datafiles::Lines rows, Cp1251View row, int index) {
        list.clear();
        list.setRows(std::move(rows));
        { shown.count() } -> std::same_as<int>;
        { shown.row(index) } -> std::same_as<Cp1251View>;
        { shown.itemIndex() } -> std::same_as<int>;
        list.setItemIndex(index);
        list.setHorizontalExtent(index);
        { shown.textWidth(row) } -> std::same_as<int>;
    };

// A top-level window built from its table; control finds a control of the table by name.
template<typename T>
concept Window = Object<T> && requires(T &window, std::string_view name) {
    { window.template control<ui::Button>(name) } -> std::same_as<ui::Button *>;
    window.onKeyDown = std::function<void(ui::Key &)>();
    window.repaint();
};

template<typename T>
concept MainWindow = Window<T> && requires(T &window) {
    window.close();
    { std::as_const(window).frameRect() } -> std::same_as<Rect>;
};

template<typename T>
concept Dialog = Window<T> && requires(T &dialog, Point at) {
    { dialog.exec() } -> std::same_as<int>;
    dialog.accept();
    dialog.reject();
    dialog.move(at);
};

// The user's collation, case-insensitive.
template<typename T>
concept Collator = requires(const T &collator, datafiles::Lines &texts) {
    { T::user() } -> std::same_as<const T &>;
    collator.sort(texts);
    { collator.identity() } -> std::same_as<std::string>;
};
// clang-format on

} // namespace forms::seam

static_assert(forms::seam::Control<ui::Label>);
static_assert(forms::seam::Control<ui::ClickLabel>);
static_assert(forms::seam::AutoSizeLabel<ui::AutoSizeLabel>);
static_assert(forms::seam::Control<ui::Button>);
static_assert(forms::seam::Control<ui::ToolButton>);
static_assert(forms::seam::CheckBox<ui::CheckBox>);
static_assert(forms::seam::Edit<ui::Edit>);
static_assert(forms::seam::ComboBox<ui::ComboBox>);
static_assert(forms::seam::ListBox<ui::ListBox>);
static_assert(forms::seam::MainWindow<ui::Form>);
static_assert(forms::seam::Dialog<ui::Dialog>);
static_assert(forms::seam::Collator<ui::Collator>);

// The kinds of text do not mix: none becomes another, nor a plain string one of them,
// without saying so.
namespace forms::seam {
template<typename From, typename To>
inline constexpr bool kMixes = std::is_convertible_v<From, To> || std::is_convertible_v<To, From>;

static_assert(!kMixes<Cp1251Text, Utf8Text> && !kMixes<Cp1251Text, PathBytes> && !kMixes<Utf8Text, PathBytes>);
static_assert(!kMixes<Cp1251View, Utf8View> && !kMixes<Cp1251View, PathView> && !kMixes<Utf8View, PathView>);
static_assert(!std::is_convertible_v<Cp1251Text, Utf8View> && !std::is_convertible_v<Cp1251Text, PathView>);
static_assert(!std::is_convertible_v<PathBytes, Utf8View> && !std::is_convertible_v<PathBytes, Cp1251View>);
static_assert(!std::is_convertible_v<Utf8Text, Cp1251View> && !std::is_convertible_v<Utf8Text, PathView>);
static_assert(
    !std::is_convertible_v<
        std::string,
        Cp1251View> && !std::is_convertible_v<std::string, Utf8View> && !std::is_convertible_v<std::string, PathView> && !std::is_convertible_v<std::string, PathBytes>);
static_assert(!std::is_convertible_v<Cp1251Text, std::string> && !std::is_convertible_v<PathBytes, std::string>);
// Only UTF-8 is taken from a literal of the program's source, and no pointer is taken for one.
static_assert(std::is_convertible_v<const char (&)[4], Utf8View> && std::is_convertible_v<const char (&)[4], Utf8Text>);
static_assert(
    !std::is_convertible_v<
        const char (&)[4],
        Cp1251View> && !std::is_convertible_v<const char (&)[4], PathView> && !std::is_convertible_v<const char (&)[4], Cp1251Text> && !std::is_convertible_v<const char (&)[4], PathBytes>);
static_assert(!std::is_convertible_v<const char *, Utf8View> && !std::is_convertible_v<const char *, Utf8Text>);

// The controls and boxes take only their own kind: a path is no typed text, a message no
// path (a requires-expression checks a call only inside a template, hence these).
template<typename Label, typename Text>
concept ShowsText = requires(Label &label, Text text)
{
    label.setAutoText(text);
}
|| requires(Label &label, Text text)
{
    label.reportStatus(text);
};
template<typename Edit, typename Text>
concept TakesPath = requires(Edit &edit, Text text)
{
    edit.setPath(text);
};
template<typename Box, typename Text>
concept TakesItem = requires(Box &box, Text text)
{
    box.addItemText(text);
};
template<typename List, typename Text>
concept MeasuresRow = requires(const List &list, Text text)
{
    list.textWidth(text);
};
template<typename Text>
concept Informs = requires(Text text)
{
    ui::InfoMessage(text);
};
template<typename Text>
concept AnswersOpenDialog = requires(Text folder)
{
    ui::SetNextOpenDialogAnswer(folder);
};

static_assert(
    ShowsText<ui::AutoSizeLabel,
              Utf8Text> && !ShowsText<ui::AutoSizeLabel, Cp1251Text> && !ShowsText<ui::AutoSizeLabel, std::string>);
static_assert(
    TakesPath<
        ui::Edit,
        PathBytes> && !TakesPath<ui::Edit, Cp1251Text> && !TakesPath<ui::Edit, Utf8Text> && !TakesPath<ui::Edit, std::string>);
static_assert(
    TakesItem<
        ui::ComboBox,
        Cp1251Text> && !TakesItem<ui::ComboBox, PathBytes> && !TakesItem<ui::ComboBox, Utf8View> && !TakesItem<ui::ComboBox, std::string>);
static_assert(
    MeasuresRow<ui::ListBox,
                Cp1251View> && !MeasuresRow<ui::ListBox, Utf8View> && !MeasuresRow<ui::ListBox, std::string_view>);
static_assert(Informs<Utf8Text> && !Informs<Cp1251Text> && !Informs<PathBytes> && !Informs<std::string>);
static_assert(AnswersOpenDialog<PathBytes> && !AnswersOpenDialog<Cp1251Text> && !AnswersOpenDialog<std::string>);
} // namespace forms::seam
