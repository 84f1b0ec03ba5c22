// Program entry: the command line, the back end, and the shell's main line.
int main() { return 0; }
