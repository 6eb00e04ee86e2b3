#include <clocale>
#include <cstdio>

int main(int argc, char **argv)
{
    setlocale(LC_ALL, "");
    setlocale(LC_NUMERIC, "C");
    std::puts("Sorvane");
    return 0;
}
