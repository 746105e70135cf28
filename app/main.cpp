// Placeholder: the terminal adapter and the options come next.
int main() {
  return 0;
}
