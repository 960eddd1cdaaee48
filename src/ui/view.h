#pragma once
// A View is a rectangle of the screen that draws itself and handles events;
// every visible element of the user interface is one.

#include <cstdint>
#include <string>

#include "ui/commands.h"
#include "ui/draw_context.h"
#include "ui/event.h"
#include "ui/geometry.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/view_streams.h"

namespace ui {

class Group;

enum StateFlag : std::uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfCursorIns = 0x0004,  // block cursor
  sfShadow = 0x0008,
  sfActive = 0x0010,
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDragging = 0x0080,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
  sfDefault = 0x0400,
  sfExposed = 0x0800,
};

enum OptionFlag : std::uint16_t {
  ofSelectable = 0x0001,
  ofTopSelect = 0x0002,
  ofFirstClick = 0x0004,
  ofFramed = 0x0008,
  ofPreProcess = 0x0010,
  ofPostProcess = 0x0020,
  ofTileable = 0x0080,
  ofCenterX = 0x0100,
  ofCenterY = 0x0200,
  ofCentered = 0x0300,
  ofValidate = 0x0400,
};

enum GrowFlag : std::uint8_t {
  gfGrowLoX = 0x01,
  gfGrowLoY = 0x02,
  gfGrowHiX = 0x04,
  gfGrowHiY = 0x08,
  gfGrowAll = 0x0F,
  gfGrowRel = 0x10,
};

enum DragFlag : std::uint8_t {
  dmDragMove = 0x01,
  dmDragGrow = 0x02,
  dmLimitLoX = 0x10,
  dmLimitLoY = 0x20,
  dmLimitHiX = 0x40,
  dmLimitHiY = 0x80,
  dmLimitAll = 0xF0,
};

// Every view can be stored in an object stream. A derived type with state of
// its own overrides streamTypeId, write and read, calling its base's first;
// one that does not is stored, and comes back, as its base.
// Set when the program must end (the terminal went away or the program
// was told to end): every loop that waits for events returns at once, a
// modal view with cancel, without asking its views.
void setProgramEnding(bool ending);
bool programEnding();

class View : public Streamable {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- geometry ---
  Rect getBounds() const;          // in the owner's coordinates
  Rect getExtent() const;          // (0,0)-(size)
  Rect getClipRect() const;        // extent clipped by the owners, local coordinates
  virtual void changeBounds(const Rect& bounds);
  void locate(Rect bounds);        // moves/resizes, keeping the size limits
  virtual void sizeLimits(Point& min, Point& max);
  virtual void calcBounds(Rect& bounds, Point delta);  // follows the owner's growth
  void growTo(int x, int y);
  void moveTo(int x, int y);
  Point makeGlobal(Point p) const;
  Point makeLocal(Point p) const;
  bool containsMouse(const Event& e) const;
  Point origin;
  Point size;

  // --- drawing ---
  virtual void draw(DrawContext& dc);
  // Asks for the view's cells (its shadow with them) to be painted again.
  void drawView();
  // The same for a part of the view, in local coordinates.
  void drawView(const Rect& part);
  // Whether draw paints every cell of the view: the views behind it are
  // then not painted where it covers them.
  virtual bool opaque() const { return false; }
  void paint(ScreenBuffer& screen, const Rect& clip);  // draw into the screen
  bool exposed() const;

  // --- state and options ---
  std::uint16_t state = sfVisible;
  std::uint16_t options = 0;
  std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;
  std::uint8_t growMode = 0;
  std::uint8_t dragMode = dmLimitLoY;
  std::uint16_t helpCtx = hcNoContext;
  bool getState(std::uint16_t mask) const { return (state & mask) == mask; }
  virtual void setState(std::uint16_t aState, bool enable);
  void show();
  void hide();
  void select();
  void focus();                    // selects this view and all its owners
  void makeFirst();
  void putInFrontOf(View* target);
  virtual std::uint16_t getHelpCtx();

  // --- cursor ---
  Point cursor;
  void setCursor(int x, int y);
  void showCursor();
  void hideCursor();
  void normalCursor();
  void blockCursor();

  // Whether the view can take the focus now: selectable, visible and not
  // disabled.
  bool isSelectable() const {
    return (options & ofSelectable) && (state & sfVisible) && !(state & sfDisabled);
  }

  // --- events ---
  virtual void handleEvent(Event& event);
  void clearEvent(Event& event);   // marks the event handled by this view
  virtual void getEvent(Event& event);
  virtual void putEvent(const Event& event);
  bool eventAvail();
  bool mouseEvent(Event& event, std::uint16_t mask);  // next mouse event of mask, false at mouse-up
  virtual std::uint16_t execute();
  virtual void endModal(std::uint16_t command);
  virtual bool valid(std::uint16_t command);
  // Ends when the user releases the mouse (drag operations).
  void dragView(Event& event, std::uint8_t mode, Rect limits, Point minSize, Point maxSize);

  // --- commands (one set for the whole program) ---
  static bool commandEnabled(Command c);
  static void enableCommand(Command c);
  static void disableCommand(Command c);
  static void enableCommands(const CommandSet& s);
  static void disableCommands(const CommandSet& s);
  static void getCommands(CommandSet& s);
  static void setCommands(const CommandSet& s);
  static bool commandSetChanged;   // set when the set changed; the idle loop broadcasts it

  // --- data exchange ---
  virtual std::size_t dataSize();
  virtual void getData(void* rec);
  virtual void setData(const void* rec);

  // --- colours ---
  virtual const Palette& getPalette() const;
  Attr getColor(int index) const;  // through the owners' palettes
  // Two colours packed as getColor(lo) | getColor(hi) << 8.
  std::uint16_t getColorPair(int lo, int hi) const;

  // --- tree ---
  Group* owner = nullptr;
  Group* topGroup();               // the owner chain's outermost group
  View* nextView() const;          // the view behind this one in the owner, or nullptr
  View* prevView() const;          // the view in front of this one, or nullptr
  virtual void awaken() {}

  // The shadow size the framework draws (height; width is twice that).
  static int shadowSize;
  // The attribute of shadow cells.
  static Attr shadowAttr;

  // --- object streams ---
  std::uint16_t streamTypeId() const override { return kStreamView; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
  // The state a stored view keeps; the other bits tell what it is doing at
  // the moment (focused, dragged, running modally, ...) and start cleared.
  static constexpr std::uint16_t kStoredStates = sfVisible | sfCursorVis | sfCursorIns | sfShadow | sfDisabled;

 protected:
  // The record every view starts with: geometry, modes, state and options.
  void writeView(ObjectWriter& out) const;
  // False for a size or position no screen has.
  bool readView(ObjectReader& in);
};

// Disposes a view that was already removed from its owner once the event
// that removed it has been handled (a window closing itself, say).
void deferDelete(View* v);
// Disposes what deferDelete collected.
void flushDeferredDeletes();

// Sends a message to a view and returns the view that handled it (the
// handler's clearEvent), or nullptr.
View* message(View* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);

}  // namespace ui
