# The version of project() in the top-level CMakeLists.txt; the build refuses to configure
# when the two differ.
__version__ = "1.0"
