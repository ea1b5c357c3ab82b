echo a
echo after the end
