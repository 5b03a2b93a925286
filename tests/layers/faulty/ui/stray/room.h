// In a folder of ui/ that is no layer.
