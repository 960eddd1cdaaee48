// Storing the framework's views in object streams and reading them back.
#include "ui/view_streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ui/cluster.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/history.h"
#include "ui/input_line.h"
#include "ui/list_viewer.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

namespace ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sizes of the stored form, as the desktop file lays it out.
constexpr std::size_t kTypeSize = 2;
// The common part of each view's record, after its type number: origin, size and cursor take 4
// bytes each, grow and drag mode 1 each, help context, state, options and event mask 2 each, so 12
// + 2 + 8 = 22. ViewRecordLayoutIsFixed spells the same bytes out, and the patch offsets in
// ImpossibleRecordsAreRefused are built on this number.
constexpr std::size_t kViewRecordSize = 22;
// Five integers of four bytes: the value, both ends of the range and the two steps that Describe
// prints for a scroll bar.
constexpr std::size_t kScrollBarFields = 5 * 4;

// Where target sits below root, as subview indexes ("" for root itself),
// "?" when it is not in root's tree and "-" for null: a reference that
// reads back into another tree shows up as "?".
std::string PathOf(const View* root, const View* target) {
  // Null has to be answered first, so that "no view" stays distinct from "a view of another tree".
  // The search below compares addresses and never looks inside target, so it may be a pointer that
  // leads out of the tree.
  if (!target) return "-";
  if (root == target) return "";
  if (const auto* g = dynamic_cast<const Group*>(root)) {
    for (std::size_t i = 0; i < g->subviews().size(); ++i) {
      // Depth first, the path is put together on the way back up. For the second subview of root's
      // fourth one the inner call returns "/1" and this level makes it "/3/1". An empty result
      // means a hit on the subview itself, which is why a miss needs the separate "?".
      std::string below = PathOf(g->subviews()[i], target);
      if (below != "?") return "/" + std::to_string(i) + below;
    }
  }
  return "?";
}

std::string PointText(Point p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// Every stored field of v and its subviews, one line per view, references
// and owners as paths within root.
std::string Describe(const View* root, const View* v, int depth = 0) {
  // References print as paths and not as addresses, so an original and its copy give the same text
  // exactly when their references have the same shape.
  auto ref = [root](const View* target) { return PathOf(root, target); };
  std::string s(static_cast<std::size_t>(depth) * 2, ' ');
  // The state is masked because the runtime bits are not stored and would make every comparison
  // with a running original fail. sfSelected stays in although it is outside the stored bits: a
  // copy whose current view is not marked as selected then shows up as a difference.
  s += std::to_string(v->streamTypeId()) + " at" + PointText(v->origin) + " size" + PointText(v->size) +
       " cursor" + PointText(v->cursor) + " grow" + std::to_string(v->growMode) + " drag" +
       std::to_string(v->dragMode) + " help" + std::to_string(v->helpCtx) + " state" +
       std::to_string(v->state & (View::kStoredStates | sfSelected)) + " options" + std::to_string(v->options) +
       " events" + std::to_string(v->eventMask) + " owner=" + ref(v->owner);
  // These casts are not alternatives. An object adds the text of every class here that it is an
  // instance of, so a field kept by a base class is compared for its derived classes too. A new
  // stored field has to be added here, or the round trip tests will not notice its loss.
  if (auto* w = dynamic_cast<const Window*>(v))
    s += " flags" + std::to_string(w->flags) + " number" + std::to_string(w->number) + " zoom" +
         PointText(w->zoomRect.a) + PointText(w->zoomRect.b) + " palette" +
         std::to_string(static_cast<int>(w->palette)) + " '" + w->title + "' frame=" + ref(w->frame);
  if (auto* h = dynamic_cast<const HistoryWindow*>(v)) s += " viewer=" + ref(h->viewer);
  if (auto* b = dynamic_cast<const ScrollBar*>(v))
    s += " value" + std::to_string(b->value) + " range" + std::to_string(b->minVal) + ".." +
         std::to_string(b->maxVal) + " steps" + std::to_string(b->pageStep) + "," + std::to_string(b->arrowStep);
  if (auto* sc = dynamic_cast<const Scroller*>(v))
    s += " delta" + PointText(sc->delta) + " limit" + PointText(sc->limit) + " bars=" + ref(sc->hScrollBar) +
         "," + ref(sc->vScrollBar);
  if (auto* t = dynamic_cast<const StaticText*>(v)) s += " text'" + t->text + "'";
  if (auto* l = dynamic_cast<const Label*>(v)) s += " link=" + ref(l->link);
  if (auto* b = dynamic_cast<const Button*>(v))
    s += " '" + b->title + "' command" + std::to_string(b->command) + " flags" + std::to_string(b->flags) +
         (b->amDefault ? " default" : "");
  if (auto* i = dynamic_cast<const InputLine*>(v)) s += " max" + std::to_string(i->maxLen) + " '" + i->text() + "'";
  if (auto* c = dynamic_cast<const Cluster*>(v)) {
    s += " items";
    for (const std::string& item : c->items) s += "'" + item + "'";
    s += " value" + std::to_string(c->value) + " sel" + std::to_string(c->sel) + " mask" +
         std::to_string(c->enableMask);
  }
  // The range is part of the text, so a ListBox that has been given items cannot be compared
  // through Describe: it reads back with range 0. The list box in SampleWindow has none, and
  // ListBoxComesBackWithoutItsList checks the filled one field by field.
  if (auto* l = dynamic_cast<const ListViewer*>(v))
    s += " cols" + std::to_string(l->numCols) + " top" + std::to_string(l->topItem) + " focused" +
         std::to_string(l->focused) + " range" + std::to_string(l->range) + " bars=" + ref(l->hScrollBar) + "," +
         ref(l->vScrollBar);
  if (auto* h = dynamic_cast<const History*>(v)) s += " link=" + ref(h->link) + " id" + std::to_string(h->historyId);
  if (auto* h = dynamic_cast<const HistoryViewer*>(v)) s += " id" + std::to_string(h->historyId);
  if (auto* b = dynamic_cast<const Background*>(v)) s += " pattern" + std::to_string(b->pattern);
  s += "\n";
  if (auto* g = dynamic_cast<const Group*>(v)) {
    // The current view is a reference like the others and prints as "-" in a group without one.
    // The subviews follow in their order, so a changed order is a difference as well.
    s += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "current=" + ref(g->current) + "\n";
    // root is passed on unchanged, otherwise a reference from one branch to another would come out
    // as "?".
    for (const View* sub : g->subviews()) s += Describe(root, sub, depth + 1);
  }
  return s;
}

// With the view as its own root, an owner outside of it prints as "?" and no owner as "-".
std::string Describe(const View* v) { return Describe(v, v); }

// A window holding one of everything, with references between its views
// and runtime state that is not to be stored.
std::unique_ptr<Window> SampleWindow() {
  // The order of the inserts fixes the paths the tests rely on: the frame is subview 0, the two
  // bars are 1 and 2, the scroller 3, the plain group 4 and the dialog 5.
  auto w = std::make_unique<Window>(Rect(3, 2, 63, 20), "Notes", 4);
  w->palette = WindowPalette::kCyan;
  w->flags = wfMove | wfClose;
  w->zoomRect = Rect(-2, 0, 78, 23);
  w->helpCtx = 1234;
  ScrollBar* h = w->standardScrollBar(sbHorizontal | sbHandleKeyboard);
  ScrollBar* v = w->standardScrollBar(sbVertical);
  h->setParams(3, 0, 40, 10, 2);
  v->setParams(7, -5, 99, 17, 1);
  auto* scroller = new Scroller(Rect(1, 1, 59, 17), h, v);
  // Limit and offset are set directly. The offset (3,7) agrees with the values given to the two
  // bars above, 3 for the horizontal one and 7 for the vertical one.
  scroller->limit = {100, 200};
  scroller->delta = {3, 7};
  w->insert(scroller);

  // A plain group with a list box and its bar.
  auto* box = new Group(Rect(40, 1, 58, 8));
  auto* listBar = new ScrollBar(Rect(17, 0, 18, 7));
  auto* list = new ListBox(Rect(0, 0, 17, 7), 2, listBar);
  list->topItem = 0;
  box->insert(listBar);
  box->insert(list);
  // A bare View, which stores nothing beyond the common record.
  box->insert(new View(Rect(0, 7, 18, 8)));
  w->insert(box);

  auto* d = new Dialog(Rect(5, 3, 45, 16), "Find");
  auto* line = new InputLine(Rect(3, 2, 30, 3), 40);
  line->setText("needle ü");
  // The label goes in before the input line it names, so its reference points forward to a subview
  // that is read later, while the one of the History below points back. A reader that resolved
  // references while still reading the subviews would fail on the label.
  d->insert(new Label(Rect(2, 1, 20, 2), "~T~ext to find", line));
  d->insert(line);
  d->insert(new History(Rect(30, 2, 33, 3), line, 9));
  auto* checks = new CheckBoxes(Rect(3, 4, 20, 6), {"~C~ase sensitive", "~W~hole words"});
  checks->value = 2;
  checks->sel = 1;
  checks->enableMask = 0x3;
  d->insert(checks);
  auto* radios = new RadioButtons(Rect(21, 4, 38, 7), {"~F~orward", "~B~ackward", "~E~ntire"});
  radios->value = 1;
  d->insert(radios);
  // The literal is split because a hex escape takes all hex digits that follow: in "\x03Centred"
  // the C and the e would become part of the escape.
  d->insert(new StaticText(Rect(2, 8, 38, 9), "\x03" "Centred\r\nsecond line"));
  d->insert(new Button(Rect(3, 10, 13, 12), "O~K~", cmOK, bfDefault));
  auto* cancel = new Button(Rect(15, 10, 25, 12), "Cancel", cmCancel, bfNormal | bfLeftJust);
  cancel->state |= sfDisabled;
  d->insert(cancel);
  d->setCurrent(checks);
  w->insert(d);
  // Chosen after all inserts, because inserting can itself make a view current. Neither this
  // scroller nor the check boxes in the dialog are the first or last subview of their group, so a
  // reader that just picked one end would be found out.
  w->setCurrent(scroller);

  // Runtime state: none of it may come back.
  w->state |= sfDragging | sfModal | sfExposed;
  cancel->state |= sfFocused | sfActive | sfDefault;
  return w;
}

std::unique_ptr<HistoryWindow> SampleHistoryWindow() {
  auto w = std::make_unique<HistoryWindow>(Rect(10, 5, 40, 14), 7);
  // Focus and range are set by hand, without any history entries behind them. Unlike a ListBox the
  // viewer has to keep both, since Describe compares them after reading.
  w->viewer->focused = 2;
  w->viewer->range = 5;
  return w;
}

// Common ground of the stream tests: store() turns views into bytes, load() turns bytes into new
// views, and the tests compare the two sides or change the bytes in between. GoogleTest makes a
// new fixture for each test, so each starts with a fresh registry.
class ViewStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFrameworkStreamTypes(registry); }

  // All views go through one writer and the null object closes the list. The writer is asked only
  // once, at the end, so an error in an early view has to last through the later writes. The bytes
  // are returned even after a failed check, since EXPECT does not leave the function.
  static Bytes store(const std::vector<const View*>& views, bool expectOk = true) {
    MemoryOutputStream out;
    ObjectWriter writer(out);
    for (const View* v : views) writer.writeObject(v);
    writer.writeObject(nullptr);
    EXPECT_EQ(writer.ok(), expectOk);
    return out.bytes();
  }

  // Reads views until the null object, as the desktop file does; nothing
  // is kept when the stream fails.
  struct Loaded {
    StreamStatus status;
    std::vector<std::unique_ptr<View>> views;
  };
  Loaded load(const Bytes& bytes) const {
    MemoryInputStream in(bytes);
    ObjectReader reader(in, registry);
    Loaded result;
    while (std::unique_ptr<View> v = reader.readObjectAs<View>()) result.views.push_back(std::move(v));
    // The loop above ends on a null pointer, which the closing null object and a failed read both
    // give. Only the status tells them apart, so it must be taken before judging the views.
    result.status = reader.status();
    // Views read completely before the error go too, so callers see either the whole list or an
    // empty one.
    if (!reader.ok()) result.views.clear();
    return result;
  }

  // Only load() needs it, to make objects from type numbers. When storing, each object names its
  // own number through streamTypeId().
  StreamRegistry registry;
};

// The numbers are part of the desktop file: this table must never change.
TEST_F(ViewStreamTest, TypeNumbersAreFixed) {
  struct Case {
    std::uint16_t id;
    std::type_index type;
  } cases[] = {
      {1, typeid(View)},          {2, typeid(Frame)},         {3, typeid(ScrollBar)},
      {4, typeid(Scroller)},      {5, typeid(Group)},         {6, typeid(Window)},
      {7, typeid(Dialog)},        {8, typeid(Button)},        {9, typeid(StaticText)},
      {10, typeid(Label)},        {11, typeid(InputLine)},    {12, typeid(CheckBoxes)},
      {13, typeid(RadioButtons)}, {14, typeid(ListBox)},      {15, typeid(History)},
      {16, typeid(HistoryViewer)}, {17, typeid(HistoryWindow)}, {18, typeid(Background)},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Streamable> object = registry.create(c.id);
    ASSERT_NE(object, nullptr) << c.id;
    // typeid applied to a reference of a polymorphic type gives the type of the object itself. A
    // factory that made a StaticText for number 10 would therefore fail here, even though both are
    // Streamable.
    const Streamable& made = *object;
    EXPECT_EQ(std::type_index(typeid(made)), c.type) << c.id;
    EXPECT_EQ(object->streamTypeId(), c.id);
  }
  // 19 is the first free number. A new type needs a row in the table above, and this check has to
  // move along.
  EXPECT_FALSE(registry.isRegistered(19));
  // Registering again changes nothing, in the program's registry too.
  RegisterFrameworkStreamTypes(registry);
  RegisterFrameworkStreamTypes();
  RegisterFrameworkStreamTypes();
  EXPECT_TRUE(streamRegistry().isRegistered(kStreamWindow));
}

TEST_F(ViewStreamTest, ViewRecordLayoutIsFixed) {
  View v(Rect(1, -2, 11, 5));
  v.cursor = {3, 0};
  v.growMode = gfGrowHiX;
  v.helpCtx = 0x1234;
  v.state = sfVisible | sfFocused;
  v.options = ofSelectable | ofCenterX;
  v.eventMask = 0x0013;
  // Numbers of two bytes have the low byte first, negative ones in two's complement: the origin -2
  // is FE FF. The size is the difference of the corners, 11 - 1 = 10 and 5 - (-2) = 7. The test
  // sets no drag mode, so the 0x20 is the one a new View starts with.
  const Bytes expected = {
      0x01, 0x00,                          // type View
      0x01, 0x00, 0xFE, 0xFF,              // origin
      0x0A, 0x00, 0x07, 0x00,              // size
      0x03, 0x00, 0x00, 0x00,              // cursor
      0x04, 0x20,                          // grow mode, drag mode
      0x34, 0x12,                          // help context
      0x01, 0x00, 0x01, 0x01, 0x13, 0x00,  // state (not the focus), options, event mask
      0x00, 0x00,                          // the null object ending the list
  };
  EXPECT_EQ(store({&v}), expected);
  EXPECT_EQ(expected.size(), kTypeSize + kViewRecordSize + kTypeSize);

  // Whatever state is stored, what a view is doing at the moment is not read.
  Bytes busy = expected;
  // The state lies behind the type (2), origin, size and cursor (12), both modes (2) and the help
  // context (2), which makes bytes 18 and 19. With every bit set there, exactly the stored bits
  // may survive the reading.
  busy[18] = busy[19] = 0xFF;
  Loaded loaded = load(busy);
  ASSERT_EQ(loaded.status, StreamStatus::kOk);
  EXPECT_EQ(loaded.views.at(0)->state, View::kStoredStates);
}

TEST_F(ViewStreamTest, WindowsWithSubviewsAndReferencesRoundTrip) {
  std::unique_ptr<Window> window = SampleWindow();
  std::unique_ptr<HistoryWindow> history = SampleHistoryWindow();
  Background background(Rect(0, 1, 80, 24), U'▒');
  // Three separate trees in one stream, so the reader also has to stop each object at its right
  // end to find the next one.
  const Bytes bytes = store({window.get(), history.get(), &background});

  Loaded loaded = load(bytes);
  ASSERT_EQ(loaded.status, StreamStatus::kOk);
  ASSERT_EQ(loaded.views.size(), 3u);
  EXPECT_EQ(Describe(loaded.views[0].get()), Describe(window.get()));
  EXPECT_EQ(Describe(loaded.views[1].get()), Describe(history.get()));
  EXPECT_EQ(Describe(loaded.views[2].get()), Describe(&background));

  // The pointers land on the new objects, and nothing runs or is focused.
  auto* copy = dynamic_cast<Window*>(loaded.views[0].get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->frame, nullptr);
  EXPECT_EQ(copy->frame->owner, copy);
  EXPECT_EQ(copy->subviews().front(), copy->frame);
  // Subview 3 is the scroller, behind the frame and the two bars.
  EXPECT_EQ(PathOf(copy, copy->current), "/3");
  // Describe masks the runtime bits away, so a copy that came back dragging or modal would still
  // compare equal. They are looked at here for every view of the tree. It is a std::function
  // because the lambda has to call itself by name.
  std::function<void(const View*)> checkRuntime = [&](const View* v) {
    EXPECT_EQ(v->state & ~(View::kStoredStates | sfSelected), 0) << Describe(v);
    if (auto* g = dynamic_cast<const Group*>(v))
      for (const View* sub : g->subviews()) checkRuntime(sub);
  };
  checkRuntime(copy);
  // Storing the copy gives the same bytes.
  EXPECT_EQ(store({copy, loaded.views[1].get(), loaded.views[2].get()}), bytes);
}

TEST_F(ViewStreamTest, NullsRoundTrip) {
  // A window whose frame is gone and a label linked to nothing.
  Window window(Rect(0, 0, 20, 8), "", wnNoNumber);
  window.destroy(window.frame);
  // The window stores this pointer as a reference. The frame it named has just been destroyed, so
  // it must be null before storing.
  window.frame = nullptr;
  window.insert(new Label(Rect(1, 1, 10, 2), "alone", nullptr));
  Loaded loaded = load(store({&window}));
  ASSERT_EQ(loaded.status, StreamStatus::kOk);
  ASSERT_EQ(loaded.views.size(), 1u);
  EXPECT_EQ(Describe(loaded.views[0].get()), Describe(&window));
  EXPECT_EQ(static_cast<Window*>(loaded.views[0].get())->frame, nullptr);

  // The empty list.
  loaded = load(store({}));
  EXPECT_EQ(loaded.status, StreamStatus::kOk);
  EXPECT_TRUE(loaded.views.empty());
}

// The items belong to the caller and are not in the stream. A list box comes back with its bar but
// empty, and the program has to call newList() again before there is any text to show.
TEST_F(ViewStreamTest, ListBoxComesBackWithoutItsList) {
  std::vector<std::string> names{"a.tex", "b.tex", "c.tex"};
  Group group(Rect(0, 0, 20, 10));
  auto* bar = new ScrollBar(Rect(19, 0, 20, 10));
  auto* list = new ListBox(Rect(0, 0, 19, 10), 1, bar);
  group.insert(bar);
  group.insert(list);
  list->newList(&names);
  // The focus sits on the last of three items when the box is stored, so the stored focus lies
  // beyond the range 0 the copy starts with.
  list->focusItem(2);
  Loaded loaded = load(store({&group}));
  ASSERT_EQ(loaded.status, StreamStatus::kOk);
  auto* copyGroup = static_cast<Group*>(loaded.views.at(0).get());
  auto* copy = dynamic_cast<ListBox*>(copyGroup->subviews().at(1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->list(), nullptr);
  EXPECT_EQ(copy->range, 0);
  // The bar was inserted first and is subview 0 of the copy, the list is subview 1. The pointer
  // must lead to the new bar, not to the one of the original group.
  EXPECT_EQ(copy->vScrollBar, copyGroup->subviews().at(0));
  copy->newList(&names);
  EXPECT_EQ(copy->getText(1, 20), "b.tex");
}

TEST_F(ViewStreamTest, TruncationAtEveryByteIsRefused) {
  std::unique_ptr<Window> window = SampleWindow();
  std::unique_ptr<HistoryWindow> history = SampleHistoryWindow();
  const Bytes bytes = store({window.get(), history.get()});
  // n runs from the empty stream up to one byte short of the whole. Some cuts fall exactly between
  // two objects, for instance when just the closing null object is gone. These too must be an
  // unexpected end and not a shorter list.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    Loaded loaded = load(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(loaded.status, StreamStatus::kUnexpectedEnd) << "cut at " << n;
  }
}

TEST_F(ViewStreamTest, CorruptionAnywhereLeavesNothingDangling) {
  // The test looks for "?" in the whole description, so the sample's texts must not contain that
  // character, nor ">", which the flip 0x01 turns into it.
  std::unique_ptr<Window> window = SampleWindow();
  const Bytes bytes = store({window.get()});
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Three changes for each byte: all bits, the lowest bit, which moves a count or a reference by
    // one, and the highest bit, which is the sign when it hits the upper byte of a number. Many of
    // them, such as a different help context, still give a valid view, so the status is not
    // checked.
    for (std::uint8_t flip : {0xFF, 0x01, 0x80}) {
      Bytes corrupt = bytes;
      corrupt[i] ^= flip;
      Loaded loaded = load(corrupt);
      // What is accepted is whole: every reference stays in its own tree.
      for (const auto& v : loaded.views) EXPECT_EQ(Describe(v.get()).find('?'), std::string::npos) << i;
    }
  }
}

// One stream changed in one place, or one view with a field no writer of
// sound views produces: each is refused, none leaves anything behind.
TEST_F(ViewStreamTest, ImpossibleRecordsAreRefused) {
  // A window with its frame and a scroll bar: type, view record, count, the
  // two subviews, the current one and the frame reference, then its fields.
  constexpr std::size_t kCount = kTypeSize + kViewRecordSize;
  // The count is at 2 + 22 = 24 and takes two bytes, so the first subview, the frame, starts at
  // 26.
  constexpr std::size_t kFirst = kCount + 2;
  // The frame takes 24 bytes and the scroll bar 24 + 20, which puts the current view's reference
  // at 26 + 24 + 44 = 94.
  constexpr std::size_t kCurrent = kFirst + kTypeSize + kViewRecordSize + kTypeSize + kViewRecordSize + kScrollBarFields;
  // References are positions among the subviews counted from 1. In the cases below 3 is therefore
  // beyond the two subviews, and 2 is the scroll bar, which exists but is no frame.
  constexpr std::size_t kFrameRef = kCurrent + 2;
  // Two bytes of reference and 1 + 2 + 8 bytes of window fields come before it: 96 + 13 = 109.
  constexpr std::size_t kPalette = kFrameRef + 2 + 1 + 2 + 8;
  constexpr std::size_t kTextLength = kTypeSize + kViewRecordSize;
  // The offsets above hold for exactly this window. Another subview, or another order of the two,
  // would shift them.
  auto smallWindow = [] {
    auto w = std::make_unique<Window>(Rect(0, 0, 20, 8), "T", 1);
    w->standardScrollBar(sbVertical);
    return std::unique_ptr<View>(std::move(w));
  };
  auto text = [] { return std::unique_ptr<View>(std::make_unique<StaticText>(Rect(0, 0, 9, 1), "hello")); };
  // The small window, changed before it is stored.
  auto window = [smallWindow](std::function<void(Window&)> change) {
    // Captured by value, because the returned function runs later, when the parameter change no
    // longer exists.
    return std::function<std::unique_ptr<View>()>([=] {
      std::unique_ptr<View> v = smallWindow();
      change(static_cast<Window&>(*v));
      return v;
    });
  };
  struct Case {
    // A case works in one of two ways. With a patch, a sound view is stored and its bytes are
    // changed at the offset; without one, make() itself returns a view with the bad field. Most
    // cases expect kBadData, so that is the default.
    Case(const char* n, std::function<std::unique_ptr<View>()> m, std::size_t a = 0, Bytes p = {},
         StreamStatus e = StreamStatus::kBadData)
        : name(n), make(std::move(m)), at(a), patch(std::move(p)), expected(e) {}
    const char* name;
    std::function<std::unique_ptr<View>()> make;
    std::size_t at;
    Bytes patch;  // written over the stored bytes at `at`
    StreamStatus expected;
  } cases[] = {
      {"unknown type", smallWindow, 0, {0xE7, 0x03}, StreamStatus::kUnregisteredType},
      {"unknown subview type", smallWindow, kFirst, {0xE7, 0x03}, StreamStatus::kUnregisteredType},
      {"null subview", smallWindow, kFirst, {0x00, 0x00}},
      {"more subviews than stored", smallWindow, kCount, {0x03, 0x00}},
      {"current beyond the subviews", smallWindow, kCurrent, {0x03, 0x00}},
      {"frame reference to the scroll bar", smallWindow, kFrameRef, {0x02, 0x00}},
      {"unknown palette kind", smallWindow, kPalette, {0x03}},
      {"text beyond its limit", text, kTextLength, {0x01, 0x10}},
      {"negative size", window([](Window& w) { w.size = {-1, 8}; })},
      {"size beyond any screen", window([](Window& w) { w.size = {20, kMaxStoredExtent + 1}; })},
      {"origin beyond any screen", window([](Window& w) { w.origin = {-kMaxStoredExtent - 1, 0}; })},
      {"negative window number", window([](Window& w) { w.number = -1; })},
      {"unknown window flag", window([](Window& w) { w.flags = 0x80; })},
      {"zoom rectangle of negative size", window([](Window& w) { w.zoomRect = Rect(10, 10, 5, 12); })},
      {"subview of impossible size", window([](Window& w) { w.frame->size = {-3, 1}; })},
      {"input line longer than 255",
       [] { return std::unique_ptr<View>(std::make_unique<InputLine>(Rect(0, 0, 10, 1), 256)); }},
      {"input text longer than its line",
       [] {
         auto line = std::make_unique<InputLine>(Rect(0, 0, 10, 1), 10);
         line->setText("0123456789");
         // Lowered only after the text is in, since setText() would have cut the text to the
         // smaller limit.
         line->maxLen = 3;
         return std::unique_ptr<View>(std::move(line));
       }},
      {"unknown button flag",
       [] { return std::unique_ptr<View>(std::make_unique<Button>(Rect(0, 0, 10, 2), "OK", cmOK, 0x80)); }},
      {"negative cluster selection",
       [] {
         // The vector is spelled out because make_unique cannot pass on a bare braced list.
         auto c = std::make_unique<RadioButtons>(Rect(0, 0, 10, 2), std::vector<std::string>{"a", "b"});
         c->sel = -1;
         return std::unique_ptr<View>(std::move(c));
       }},
      {"list without columns",
       [] {
         auto l = std::make_unique<ListBox>(Rect(0, 0, 10, 5), 1, nullptr);
         l->numCols = 0;
         return std::unique_ptr<View>(std::move(l));
       }},
      {"scroll bar value outside its range",
       [] {
         auto b = std::make_unique<ScrollBar>(Rect(0, 0, 1, 10));
         b->minVal = 5;
         b->maxVal = 1;
         return std::unique_ptr<View>(std::move(b));
       }},
      {"negative scroller limit",
       [] {
         auto s = std::make_unique<Scroller>(Rect(0, 0, 10, 5), nullptr, nullptr);
         s->limit = {-1, 0};
         return std::unique_ptr<View>(std::move(s));
       }},
      {"negative scroller offset",
       [] {
         auto s = std::make_unique<Scroller>(Rect(0, 0, 10, 5), nullptr, nullptr);
         s->delta = {-1, 0};
         return std::unique_ptr<View>(std::move(s));
       }},
      {"scroller offset beyond any text",
       [] {
         auto s = std::make_unique<Scroller>(Rect(0, 0, 10, 5), nullptr, nullptr);
         s->delta = {0, kMaxStoredScroll + 1};
         return std::unique_ptr<View>(std::move(s));
       }},
      {"scroll bar range whose width overflows",
       [] {
         auto b = std::make_unique<ScrollBar>(Rect(0, 0, 1, 10));
         // Each end fits an int, but the width 0x7FFFFFFF + 0x7FFFFFFF = 4294967294 does not. The
         // value 0 lies within the range, so only the width can be the reason for refusing it.
         b->minVal = -0x7FFFFFFF;
         b->value = 0;
         b->maxVal = 0x7FFFFFFF;
         return std::unique_ptr<View>(std::move(b));
       }},
      {"page step beyond any text",
       [] {
         auto b = std::make_unique<ScrollBar>(Rect(0, 0, 1, 10));
         b->pageStep = -kMaxStoredScroll - 1;
         return std::unique_ptr<View>(std::move(b));
       }},
      {"list focus beyond any list",
       [] {
         auto l = std::make_unique<ListBox>(Rect(0, 0, 10, 5), 1, nullptr);
         l->focused = kMaxStoredScroll + 1;
         return std::unique_ptr<View>(std::move(l));
       }},
      {"control character as background",
       [] { return std::unique_ptr<View>(std::make_unique<Background>(Rect(0, 0, 10, 5), U'\x1b')); }},
      {"history icon of identifier 0",
       [] { return std::unique_ptr<View>(std::make_unique<History>(Rect(0, 0, 3, 1), nullptr, 0)); }},
      {"history window without its viewer",
       [] {
         auto w = std::make_unique<HistoryWindow>(Rect(0, 0, 20, 8), 1);
         // Only the pointer is cleared, so the window is stored with a null reference to its
         // viewer.
         w->viewer = nullptr;
         return std::unique_ptr<View>(std::move(w));
       }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<View> view = c.make();
    // store() expects success here: the writer passes these field values on as they are, and it is
    // the reader that has to refuse them.
    Bytes bytes = store({view.get()});
    if (!c.patch.empty()) {
      // The unchanged stream is sound.
      EXPECT_EQ(load(bytes).status, StreamStatus::kOk) << c.name;
      // Stops the test before the copy would write past the end, as happens when the offsets no
      // longer match the layout.
      ASSERT_LE(c.at + c.patch.size(), bytes.size()) << c.name;
      std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    }
    Loaded loaded = load(bytes);
    EXPECT_EQ(loaded.status, c.expected) << c.name;
    EXPECT_TRUE(loaded.views.empty()) << c.name;
  }
}

TEST_F(ViewStreamTest, UnstorableViewsAreRefusedByTheWriter) {
  // The whole desktop is never one object.
  Desktop desktop(Rect(0, 1, 80, 24));
  // The null object is still written after the refused desktop, and the writer must report the
  // failure all the same.
  store({&desktop}, false);
  // A label may only name a view of its own owner.
  Window window(Rect(0, 0, 40, 12), "", wnNoNumber);
  auto* dialog = new Dialog(Rect(1, 1, 30, 10), "");
  auto* outside = new InputLine(Rect(1, 10, 20, 11), 10);
  // The line is a sibling of the dialog and not of the label. A reference counts the subviews of
  // the label's own owner, so it has no number for this view.
  dialog->insert(new Label(Rect(1, 1, 10, 2), "~N~ame", outside));
  window.insert(dialog);
  window.insert(outside);
  store({&window}, false);
}

TEST_F(ViewStreamTest, LongStaticTextIsCutAtAWholeCharacter) {
  // One byte is left below the limit and "ä" needs two in UTF-8. The cut therefore falls before it
  // and the stored text is one byte shorter than allowed. Cutting is no error: store() still
  // expects the writer to be ok.
  std::string text(kMaxStoredText - 1, 'x');
  text += "äöü";
  StaticText view(Rect(0, 0, 40, 10), text);
  Loaded loaded = load(store({&view}));
  ASSERT_EQ(loaded.status, StreamStatus::kOk);
  EXPECT_EQ(static_cast<StaticText*>(loaded.views.at(0).get())->text, std::string(kMaxStoredText - 1, 'x'));
}

}  // namespace
}  // namespace ui
