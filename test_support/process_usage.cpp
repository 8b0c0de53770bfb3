#include "process_usage.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

namespace {

// The fields of /proc/<process>/stat from the third (the state) on; nothing when it cannot be read.
std::optional<std::istringstream> stat_fields(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The name in parentheses may hold spaces and parentheses itself: the fields start after the last ')'.
    const std::size_t end_of_name = text.rfind(')');
    if (end_of_name == std::string::npos || end_of_name + 2 >= text.size()) return std::nullopt;
    return std::istringstream(text.substr(end_of_name + 2));
}

// The scheduler's own count of the time each thread ran, in nanoseconds; nothing when the
// system keeps none.
std::optional<double> scheduled_seconds(pid_t process) {
    std::error_code error;
    std::filesystem::directory_iterator threads("/proc/" + std::to_string(process) + "/task", error);
    if (error) return std::nullopt;
    double seconds = 0.0;
    bool any = false;
    for (const auto& thread : threads) {
        std::ifstream schedstat(thread.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (!(schedstat >> nanoseconds)) continue;
        seconds += static_cast<double>(nanoseconds) / 1e9;
        any = true;
    }
    if (!any) return std::nullopt;
    return seconds;
}

// From the process's statistics, in whole clock ticks (a hundredth of a second, as a rule).
std::optional<double> ticked_seconds(pid_t process) {
    auto stat = stat_fields(process);
    if (!stat) return std::nullopt;
    std::istringstream& fields = *stat;
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number < 14; ++number) fields >> field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<char> run_state(pid_t process) {
    auto fields = stat_fields(process);
    char state = 0;
    if (!fields || !(*fields >> state)) return std::nullopt;
    return state;
}

std::optional<int> thread_count(pid_t process) {
    std::error_code error;
    std::filesystem::directory_iterator threads("/proc/" + std::to_string(process) + "/task", error);
    if (error) return std::nullopt;
    int count = 0;
    for ([[maybe_unused]] const auto& thread : threads) ++count;
    return count;
}

std::optional<int> open_sockets(pid_t process) {
    std::error_code error;
    std::filesystem::directory_iterator descriptors("/proc/" + std::to_string(process) + "/fd", error);
    if (error) return std::nullopt;
    int sockets = 0;
    for (const auto& descriptor : descriptors) {
        const std::string target = std::filesystem::read_symlink(descriptor.path(), error).string();
        sockets += target.rfind("socket:", 0) == 0 ? 1 : 0;
    }
    return sockets;
}

std::optional<std::vector<int>> timer_clocks(pid_t process) {
    std::ifstream timers("/proc/" + std::to_string(process) + "/timers");
    if (!timers) return std::nullopt;
    std::vector<int> clocks;
    std::string line;
    while (std::getline(timers, line)) {
        if (line.rfind("ClockID:", 0) == 0) clocks.push_back(std::stoi(line.substr(8)));
    }
    return clocks;
}

std::optional<double> processor_seconds(pid_t process) {
    if (const std::optional<double> exact = scheduled_seconds(process)) return exact;
    return ticked_seconds(process);
}

std::optional<long> peak_resident_kib(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return std::nullopt;
}

}  // namespace test_support
