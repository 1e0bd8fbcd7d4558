// The program that the unpacking benchmark runs instead of the application.
int main() {
    return 0;
}
