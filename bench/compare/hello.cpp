// A C++ program that only prints a line: the start-up floor of a tool linked
// against the C++ standard library alone.
#include <iostream>

int main()
{
    std::cout << "tintaro 1.0\n";
}
