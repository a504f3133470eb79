/*
 * Holds the wording of the guided tutorials as one constant table and looks a tutorial up by its
 * id. The steps of a record are listed in the order they build on each other, and each ends with
 * the action id that TutorialSteps::perform takes to carry it out. The instructions describe the
 * work by hand while the step code carries its own numbers, so a change to one needs the same
 * change in the other: the text asks for a -10 mm cut, and do_extrude_cut_pocket passes -10.0.
 */
#include "ui/shell/tutorials.h"

namespace corvalen::ui {

// The strings fill the struct fields by position, and nearly all fields are QString, so a swapped
// pair or a field inserted in the middle of a struct would still compile with the texts in the
// wrong places. Numbers such as "Step 2" are part of the titles and must be renumbered by hand.
// create_demo_box appears in three tutorials, so a block made in one also counts in the others.
// The table is built during start-up, so initialisers of globals in other source files must not
// read it.
const std::vector<TutorialRecord> INTERACTIVE_TUTORIALS{
    {"tut_sketch_dimensions",
     "1. 2D Sketching & Ironclad Dimensions",
     "Beginner • 2 min",
     "Learn how to pick a sketch plane, draw shapes, and lock exact driving dimensions.",
     {{"Step 1: Start a New 2D Sketch",
       "Click <b>Create Sketch</b> on the top Ribbon (or click <i>Auto-Perform Step</i> below). Then click the "
       "<b>XY Plane (Top)</b> in the 3D viewport or right-hand panel.",
       "start_xy_sketch"},
      {"Step 2: Draw a 2-Point Rectangle",
       "In the <b>SKETCH</b> ribbon tab, select <b>Rectangle (R)</b>. Click once on the canvas to set the first "
       "corner, move the cursor, and click again to finish the rectangle.",
       "draw_sample_rect"},
      {"Step 3: Apply an Ironclad Driving Dimension",
       "Press <b>D</b> (or click <b>Dimension</b> on the Ribbon). Click any edge of your rectangle, move your mouse "
       "outward to position the dimension callout, click to place, and type <b>60 mm</b>.",
       "dimension_sample_rect"},
      {"Step 4: Finish the Sketch",
       "Click the green <b>✔ Finish Sketch</b> button in the Ribbon to commit your 2D profile to the Parametric "
       "History Timeline.",
       "finish_sketch"}}},
    {"tut_extrude_and_cut",
     "2. 3D Extrude & Push-Pull Cut",
     "Beginner • 3 min",
     "Turn a 2D sketch into a 3D solid body, then sketch on its top surface and cut a pocket into it.",
     {{"Step 1: Create a Base Sketch Profile",
       "First, let's create a 70 × 50 mm base rectangle sketch on the XY Plane so we have a profile to extrude.",
       "create_base_sketch"},
      {"Step 2: Extrude into a 3D Solid Body",
       "Click <b>Extrude</b> in the Ribbon. Drag the 3D cyan arrow upward (or enter <b>20 mm</b> in the right "
       "panel) and press <b>Enter</b> or click <b>OK</b>.",
       "extrude_base_body"},
      {"Step 3: Sketch Directly on the 3D Top Surface",
       "Click <b>Create Sketch</b> and click directly on the <b>Top Face</b> of your 3D block. Notice how the "
       "body's perimeter edges automatically project in gold as reference lines!",
       "sketch_on_top_face"},
      {"Step 4: Cut a Pocket into the Solid",
       "Click <b>Extrude</b>, enter a negative distance (<b>-10 mm</b>) so the operation switches to <b>Cut</b>, "
       "and click <b>OK</b> to machine the pocket!",
       "extrude_cut_pocket"}}},
    {"tut_surface_shell",
     "3. Direct 3D Surface Selection & Shelling",
     "Beginner • 2 min",
     "Click any surface of an existing 3D body to extrude faces or hollow out thin-walled enclosures without a "
     "sketch.",
     {{"Step 1: Create a Solid Block",
       "Click <b>Box</b> in the Ribbon (or click <i>Auto-Perform Step</i>) to place a 60 × 40 × 25 mm 3D block.",
       "create_demo_box"},
      {"Step 2: Graphically Select a Surface for Shell",
       "Open the <b>Modify ▾</b> menu and click <b>Shell</b>. Now click directly on the <b>Top Face</b> (or any "
       "side face!) of the 3D body in the viewport to select which surface to open.",
       "open_shell_and_pick_top"},
      {"Step 3: Commit the Thin-Walled Shell",
       "Set <b>Inside Thickness</b> to <b>2.5 mm</b> in the right-hand inspector panel and click <b>OK</b> to "
       "hollow out the enclosure.",
       "confirm_shell"}}},
    {"tut_holes_and_threads",
     "4. Graphical Holes, Counterbores & 3D Threads",
     "Intermediate • 3 min",
     "Place holes graphically on any 3D surface with live preview, counterbores, and modeled ISO metric threads.",
     {{"Step 1: Prepare a 3D Machined Block", "Let's start with a 60 × 40 × 25 mm solid block in the viewport.",
       "create_demo_box"},
      {"Step 2: Open Hole & Thread Tool and Click Any 3D Surface",
       "Click <b>Hole</b> in the Ribbon (or <b>Create ▾ → Hole</b>). Click anywhere on any face of the 3D body in "
       "the viewport to position the hole graphically with a live 3D wireframe preview!",
       "open_hole_and_pick_face"},
      {"Step 3: Enable Counterbore & ISO Metric 3D Threads",
       "In the right panel, set <b>Hole Type</b> to <b>Counterbore</b>, check <b>Threaded (ISO Metric Tapped "
       "Hole)</b>, choose <b>M10x1.5</b>, and click <b>OK</b> to cut 3D helical thread grooves!",
       "apply_threaded_hole"}}},
    {"tut_fillets_and_timeline",
     "5. Edge Fillets & Parametric History Timeline",
     "Beginner • 2 min",
     "Round specific 3D edges with your mouse and edit earlier features in the bottom History Timeline.",
     {{"Step 1: Create a 3D Part",
       "Let's create a 60 × 40 × 25 mm solid block to practice edge rounding and parametric editing.",
       "create_demo_box"},
      {"Step 2: Click 3D Edges to Fillet",
       "Click <b>Fillet</b> in the Ribbon. Hover over the sharp edges of the 3D body (they glow gold) and click "
       "edges to select them in cyan. Set Radius to <b>5.0 mm</b> and click <b>OK</b>.",
       "apply_demo_fillet"},
      {"Step 3: Edit Any Feature in the Timeline",
       "Double-click any feature icon in the bottom <b>Parametric History Timeline</b> to tweak its dimensions and "
       "watch all downstream features automatically recompute!",
       "highlight_timeline"}}},
};

// Compares whole ids, and case matters. The pointer leads into the constant table, so it stays
// valid while the program runs, and the caller must not delete it.
const TutorialRecord* find_tutorial(const QString& id) {
  // The loop variable has to be a reference: with a copy, the returned address would point to an
  // object that is gone once the function returns.
  for (const TutorialRecord& record : INTERACTIVE_TUTORIALS)
    if (record.id == id) return &record;
  // An unknown or empty id ends here, since every record has a non-empty id, so callers must test
  // the result before using it.
  return nullptr;
}

}  // namespace corvalen::ui
