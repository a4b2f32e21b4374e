#version 330 core
uniform vec4 flatColour;
out vec4 fragColour;
void main()
{
    fragColour = flatColour;
}
