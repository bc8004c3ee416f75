# The build-time settings of the service, shared by every project that builds
# the shopper code (the main one and the fuzz targets), so they cannot drift.
set(PRICORY_SHOP_SEARCH_ENDPOINT "http://www.gleanix.com/cgi-bin/shop2.cgi"
    CACHE STRING "Address the shopper code's form posts to")
set(PRICORY_SERVICE_HOME_URL "http://www.gleanix.com/"
    CACHE STRING "Home page of the comparison-shopping service")
set(PRICORY_PARTNER_CONTACT "partners@gleanix.com"
    CACHE STRING "E-mail address for partner enquiries shown in the wizard")
set(PRICORY_PUBLISHER_NOTICE "Pricory, a Gleanix service"
    CACHE STRING "Publisher's notice shown at the foot of the wizard")
