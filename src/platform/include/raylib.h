// The graphics and input layer the game is written against: one window, a paced frame loop,
// keyboard state, and three drawing primitives. The functions keep the C names and signatures
// of the graphics library the game was designed for, so the same game code builds against
// that library where it is installed. Two implementations sit behind this header and one is
// chosen at link time: the layer of its own for the program, the recording double for tests.
// In the layer every call below is answered once, by core/layer.cpp, over the hooks of the
// platform it is linked with: the SDL2 window on the desktop, the page's canvas in the browser.
#ifndef PLONKO_PLATFORM_RAYLIB_H
#define PLONKO_PLATFORM_RAYLIB_H
#define RAYLIB_VERSION "3.7"  // the library release whose interface this header follows

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// A colour: red, green, blue and alpha, 8 bits each.
typedef struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
} Color;

// Window configuration flags for SetConfigFlags.
enum ConfigFlags {
    FLAG_VSYNC_HINT = 64,  // ask for the buffer swap to follow the display
};

// Key codes for IsKeyDown and IsKeyPressed.
enum KeyboardKey {
    KEY_SPACE = 32,
    KEY_P = 80,
    KEY_ESCAPE = 256,  // the exit key: ends the loop through WindowShouldClose
    KEY_RIGHT = 262,
    KEY_LEFT = 263,
    KEY_DOWN = 264,
    KEY_UP = 265,
    KEY_F12 = 301,  // screenshot; with Ctrl, start or stop a recording
    KEY_LEFT_CONTROL = 341,
    KEY_RIGHT_CONTROL = 345,
};

// Window lifetime.
void SetConfigFlags(unsigned int flags);                // before InitWindow
void InitWindow(int width, int height, const char *title);
bool IsWindowReady(void);                               // true once the window can be used
bool WindowShouldClose(void);                           // close button, exit key
void CloseWindow(void);                                 // releases everything; harmless twice

// Frame pacing.
void SetTargetFPS(int fps);                             // EndDrawing holds each frame to at least 1/fps s
float GetFrameTime(void);                               // seconds the last whole frame took

// Keyboard, as polled at the end of the previous frame.
bool IsKeyDown(int key);                                // in every frame while held
bool IsKeyPressed(int key);                             // only in the frame it went down

// A frame's steps.
void BeginDrawing(void);
void EndDrawing(void);                                  // show, wait for the frame's end, poll input

// Drawing, between BeginDrawing and EndDrawing, kept in the frame's list until EndDrawing.
void ClearBackground(Color color);
void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color);
void DrawRectangle(int posX, int posY, int width, int height, Color color);
void DrawText(const char *text, int posX, int posY, int fontSize, Color color);

#ifdef __cplusplus
}
#endif

// The colours the game uses.
#ifdef __cplusplus
inline constexpr Color BLACK{0, 0, 0, 255};
inline constexpr Color WHITE{255, 255, 255, 255};
inline constexpr Color RED{230, 41, 55, 255};
inline constexpr Color GREEN{0, 228, 48, 255};
inline constexpr Color DARKGREEN{0, 117, 44, 255};
inline constexpr Color DARKGRAY{80, 80, 80, 255};
#else
#define BLACK ((Color){0, 0, 0, 255})
#define WHITE ((Color){255, 255, 255, 255})
#define RED ((Color){230, 41, 55, 255})
#define GREEN ((Color){0, 228, 48, 255})
#define DARKGREEN ((Color){0, 117, 44, 255})
#define DARKGRAY ((Color){80, 80, 80, 255})
#endif

#endif
