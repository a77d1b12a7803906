// A stand-in for a game (or for DOSBox) in the end-to-end tests: a window with
// a given class and title bytes, and memory holding given bytes at the fixed
// addresses the trainers use.
//
//   standin.exe <scenario file>
//
// Scenario lines (numbers hexadecimal, bytes as hex pairs):
//   class <window class>
//   title <title bytes>                  e.g. "title B0 45 B0 46": BIG5 titles stay raw
//   alloc <address> <size>               committed read-write memory at a fixed address
//   bytes <address> <bytes>              written after every alloc is in place
//   fill <address> <size> <byte>         like bytes, a run of one byte, in line order with them
//   lifetime <seconds>                   decimal; exit on its own after this long (default 300)
// Other lines, such as those starting with "#", are ignored.
//
// Addresses from about 0x310000 up to 0x1500000 lie in this program's own
// zero-filled array (the image is linked at 0x300000, not relocatable),
// because a 64-bit Wine process keeps that range for its heaps otherwise. The
// image starts below the games' 0x400000 so that the stand-in's own code and
// data, which come before the array, stay clear of the lowest fixed address a
// game uses (0x40F2C9); it avoids the C++ library for the same reason.

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((used)) static unsigned char lowMemory[0x1200000];

namespace {

constexpr int kMaxLines = 256;
constexpr int kLineLength = 4096;

struct Range {
    ULONG_PTR start;
    ULONG_PTR end;
};
Range writable[kMaxLines + 1];
int writableCount = 0;

char className[256] = "StandIn";
char title[256] = "";
unsigned lifetimeSeconds = 300;

bool StartsWith(const char* text, const char* prefix) {
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// Parses hex pairs separated by blanks; returns the number of bytes.
size_t ParseBytes(const char* text, unsigned char* out, size_t capacity) {
    size_t count = 0;
    char* end = nullptr;
    while (count < capacity) {
        unsigned long value = strtoul(text, &end, 16);
        if (end == text)
            break;
        out[count++] = static_cast<unsigned char>(value);
        text = end;
    }
    return count;
}

// Bytes meant for a game address must not land on this program's own code or
// data, which lie just below the array.
bool InWritableMemory(ULONG_PTR address, size_t count) {
    for (int i = 0; i < writableCount; ++i) {
        if (address >= writable[i].start && address + count <= writable[i].end)
            return true;
    }
    return false;
}

void Fail(const char* what, const char* line) {
    fprintf(stderr, "standin: %s: %s\n", what, line);
    ExitProcess(2);
}

void ApplyLine(const char* line, bool allocPass) {
    char* rest = nullptr;
    if (StartsWith(line, "alloc ") && allocPass) {
        unsigned long address = strtoul(line + 6, &rest, 16);
        unsigned long size = strtoul(rest, nullptr, 16);
        void* at = reinterpret_cast<void*>(static_cast<ULONG_PTR>(address));
        if (VirtualAlloc(at, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != at)
            Fail("cannot allocate", line);
        writable[writableCount++] = {address, address + size};
    } else if (StartsWith(line, "bytes ") && !allocPass) {
        unsigned long address = strtoul(line + 6, &rest, 16);
        unsigned char bytes[kLineLength / 2];
        size_t count = ParseBytes(rest, bytes, sizeof bytes);
        if (!InWritableMemory(address, count))
            Fail("bytes outside the low array and the allocations", line);
        SIZE_T written = 0;
        if (!WriteProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(static_cast<ULONG_PTR>(address)),
                                bytes, count, &written) ||
            written != count)
            Fail("cannot write", line);
    } else if (StartsWith(line, "fill ") && !allocPass) {
        unsigned long address = strtoul(line + 5, &rest, 16);
        unsigned long size = strtoul(rest, &rest, 16);
        unsigned long byte = strtoul(rest, nullptr, 16);
        if (!InWritableMemory(address, size))
            Fail("fill outside the low array and the allocations", line);
        memset(reinterpret_cast<void*>(static_cast<ULONG_PTR>(address)), static_cast<int>(byte), size);
    } else if (StartsWith(line, "class ") && allocPass) {
        lstrcpynA(className, line + 6, sizeof className);
    } else if (StartsWith(line, "title ") && allocPass) {
        size_t count = ParseBytes(line + 6, reinterpret_cast<unsigned char*>(title), sizeof title - 1);
        title[count] = 0;
    } else if (StartsWith(line, "lifetime ") && allocPass) {
        lifetimeSeconds = static_cast<unsigned>(strtoul(line + 9, nullptr, 10));
    }
}

void LoadScenario(const char* path) {
    // On the heap: a static buffer could be placed in front of the array.
    auto* lines = static_cast<char(*)[kLineLength]>(malloc(sizeof(char[kMaxLines][kLineLength])));
    FILE* file = fopen(path, "r");
    if (file == nullptr)
        Fail("cannot open scenario", path);
    int count = 0;
    while (count < kMaxLines && fgets(lines[count], kLineLength, file) != nullptr) {
        lines[count][strcspn(lines[count], "\r\n")] = 0;
        ++count;
    }
    fclose(file);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i)
            ApplyLine(lines[i], pass == 0);
    }
    free(lines);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_TIMER) {
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: standin <scenario file>\n");
        return 2;
    }
    writable[writableCount++] = {reinterpret_cast<ULONG_PTR>(lowMemory),
                                 reinterpret_cast<ULONG_PTR>(lowMemory) + sizeof lowMemory};
    LoadScenario(argv[1]);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (RegisterClassA(&windowClass) == 0)
        Fail("cannot register class", className);
    HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 40, 40, 480, 320, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr)
        Fail("cannot create window", className);
    ShowWindow(window, SW_SHOW);
    SetTimer(window, 1, lifetimeSeconds * 1000, nullptr);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
